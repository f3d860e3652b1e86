/*
 * Runs a small ship-and-score demo and registers the demo's component types. DemoSpawner starts a
 * sequence that puts ships out one by one; each ship moves in Update until its delayed Explode
 * sends points to the object tagged "Score" and destroys the ship. DemoScore adds up what arrives
 * and writes a new best to the preferences. Ship and score are joined by the tag and the message
 * name alone, so neither holds a pointer to the other.
 */
#include "demo/DemoComponents.h"

#include "demo/DemoBob.h"
#include "demo/DemoButtons.h"
#include "demo/DemoCounter.h"
#include "demo/DemoDropper.h"
#include "demo/DemoGround.h"
#include "demo/DemoPilot.h"
#include "demo/DemoScore.h"
#include "demo/DemoStage.h"
#include "demo/DemoShip.h"
#include "demo/DemoSpawner.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace platform;

void DemoSpawner::Reflect(TypeBuilder<DemoSpawner>& b) {
    b.Field<&DemoSpawner::shipTemplate>()
        .Field<&DemoSpawner::interval>()
        .Field<&DemoSpawner::count>()
        .Field<&DemoSpawner::spawnX>();
}

void DemoSpawner::Start() { StartSequence(SpawnWaves()); }

Sequence DemoSpawner::SpawnWaves() {
    const Template* t = shipTemplate.Get();
    if (!t) {
        Log::Warning("DemoSpawner: no ship template");
        co_return;
    }
    // With the defaults, ships come at about 0, 0.5, 1, 1.5 and 2 seconds; the wait follows the
    // last one too, so the closing log comes at about 2.5. A count of zero or less spawns nothing.
    while (spawned < count) {
        Vec3 at{spawnX, Random::Range(-3.0f, 3.0f), 0};
        Engine::Current().Instantiate(*t, at, Quat{});
        ++spawned;
        Log::Info("DemoSpawner: spawned ship ", spawned, " at ", at, " t=", Time::time());
        co_await WaitSeconds(interval);
    }
    Log::Info("DemoSpawner: all ", spawned, " ships are out");
}

void DemoShip::Reflect(TypeBuilder<DemoShip>& b) {
    b.Field<&DemoShip::speed>()
        .Field<&DemoShip::lifetime>()
        .Field<&DemoShip::points>()
        .Message<&DemoShip::Explode>("Explode");
}

// Explode is called by name, so this string must stay equal to the one given to Message in
// Reflect. At speed 4 for 1.5 seconds a ship covers about 6 units.
void DemoShip::Start() { Invoke("Explode", lifetime); }

void DemoShip::Update() { transform().Translate({speed * Time::deltaTime(), 0, 0}); }

void DemoShip::Explode() {
    Log::Info("DemoShip: boom at ", transform().position(), " t=", Time::time());
    // With no object tagged "Score" the points are lost, but the ship is still destroyed.
    if (GameObject* score = Engine::Current().FindWithTag("Score")) score->SendMessage("AddScore", MessageArg(points));
    Engine::Current().Destroy(&gameObject());
}

void DemoScore::Reflect(TypeBuilder<DemoScore>& b) { b.Message<&DemoScore::AddScore>("AddScore"); }

void DemoScore::AddScore(int points) {
    score += points;
    Log::Info("DemoScore: score=", score);
    // A missing best counts as 0, and a score equal to the best writes nothing.
    if (score > Preferences::GetInt("demoBestScore", 0)) Preferences::SetInt("demoBestScore", score);
}

void DemoScore::OnDestroy() { Log::Info("DemoScore: final score=", score, " best=", Preferences::GetInt("demoBestScore", 0)); }

void RegisterDemoComponents() {
    ComponentRegistry::Register<DemoSpawner>();
    ComponentRegistry::Register<DemoShip>();
    ComponentRegistry::Register<DemoScore>();
    // The window demo (DemoScene).
    ComponentRegistry::Register<DemoStage>();
    ComponentRegistry::Register<DemoPilot>();
    ComponentRegistry::Register<DemoDropper>();
    ComponentRegistry::Register<DemoGround>();
    ComponentRegistry::Register<DemoBob>();
    ComponentRegistry::Register<DemoCounter>();
    ComponentRegistry::Register<DemoButtons>();
}
