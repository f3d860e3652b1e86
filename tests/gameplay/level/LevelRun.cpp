/*
 * Runs the game scene without a window from recorded input and collects what happened. PlayLevel
 * builds a new engine, attaches its systems, loads the scene and steps it frame by frame, while a
 * Watcher added as the last system fills the RunResult at the end of each frame. The level number
 * and the random seed are process-wide, so they are set anew for each run. The systems made here
 * are locals that the engine knows by address, so they are removed before the function returns.
 */
#include "LevelRun.h"

#include <algorithm>
#include <cstdio>

#include "generated/RegisterFolders.h"
#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARGameController.h"
#include "gameplay/ZARPlayer.h"
#include "platform/Engine.h"
#include "platform/setup/EngineServices.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "progress/LevelManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace level_test {

namespace {

// Looks at the scene after each frame (after the destroy queue).
class Watcher : public EngineSystem {
public:
    explicit Watcher(RunResult& r) : result(r) {}

    void EndFrame() override {
        Engine& engine = Engine::Current();
        // Frames are numbered from 0, while result.frames ends up as their count.
        const int frame = result.frames++;
        found.clear();
        engine.FindGameObjectsWithTag("Enemy", found);
        int alive = 0;
        for (GameObject* o : found) {
            if (!o->GetComponent<ZAR::ZAREnemy>()) continue; // a nested part
            ++alive;
            // A reference tests false once its object is destroyed, where a plain pointer would
            // dangle. Entries are never taken out, so the list's size is the number of enemies
            // ever seen and its empty references are those gone.
            ObjectRef ref(*o);
            if (std::find(seen.begin(), seen.end(), ref) == seen.end()) seen.push_back(ref);
        }
        result.enemiesSeen = static_cast<int>(seen.size());
        result.enemiesGone = static_cast<int>(std::count_if(seen.begin(), seen.end(), [](const ObjectRef& r) { return !r; }));

        auto* gc = engine.FindWithTag("GameController");
        auto* controller = gc ? gc->GetComponent<ZAR::ZARGameController>() : nullptr;
        const int score = controller ? controller->score : 0;
        result.finalScore = score;
        result.maxScore = std::max(result.maxScore, score);

        GameObject* ship = engine.FindWithTag("Player");
        auto* player = ship ? ship->GetComponent<ZAR::ZARPlayer>() : nullptr;
        const float health = player ? player->health : -1;
        // The -1 of a missing ship is kept out of minHealth, which would otherwise always drop
        // below zero after a defeat. shipGone is never set back to false.
        if (player) result.minHealth = std::min(result.minHealth, health);
        else result.shipGone = true;

        auto firstActive = [&](const char* name, int& at) {
            // Writes only while the value is still -1, so a screen that comes up again later keeps
            // its first frame.
            if (at < 0 && engine.Find(name)) at = frame;
        };
        firstActive("DefeatScreen", result.defeatScreenFrame);
        firstActive("GameOverScreen", result.gameOverScreenFrame);
        firstActive("VictoryScreen", result.victoryScreenFrame);
        firstActive("BossDefeatScreen", result.bossScreenFrame);

        // Takes frames 59, 119 and so on, which is one sample for each full 60 frames.
        if (frame % 60 == 59)
            result.samples.push_back({static_cast<float>(Time::time()), controller ? controller->currentWave : -1, alive, score, health});
    }

private:
    RunResult& result;
    std::vector<GameObject*> found;
    std::vector<ObjectRef> seen;
};

} // namespace

std::string RunResult::Trace() const {
    std::string out = "  time wave enemies  score health\n";
    char line[96];
    for (const Sample& s : samples) {
        std::snprintf(line, sizeof line, "%6.1f %4d %7d %6d %6.1f\n", s.time, s.wave, s.enemies, s.score, s.health);
        out += line;
    }
    return out;
}

RunResult PlayLevel(const RunOptions& o, LogCapture& /*log*/) {
    // Declared before the watcher, which holds a reference to it and writes to it for the whole
    // run.
    RunResult result;
    Engine engine;
    Random::Seed(o.seed);
    engine.Add<PreferenceStore>(o.dataDir);
    engine.SetAssetRoot(NR_BUILT_ASSETS);
    engine.onPersist = [] { Preferences::Save(); };
    RegisterFolders();

    InputSystem& input = AddEngineServices(engine, {InputSettings::Load(engine.AssetRoot() / InputSettings::kProjectFile)});
    Physics2D::LoadSettings(engine.AssetRoot() / "settings" / "physics.json");
    // If the replay cannot start, the caller gets an untouched result: 0 frames and -1 for each
    // screen. No local system has been added yet, so there is nothing to remove.
    if (!input.StartReplay(o.replay)) return result;
    // A seed stored in the replay wins over the one in the options, so the run repeats the random
    // numbers it was recorded with.
    if (auto s = input.ReplaySeed()) Random::Seed(*s);
    PointerSystem pointer;
    engine.AddSystem(&pointer);
    RenderSystem render;
    engine.AddSystem(&render);
    Watcher watcher(result);
    engine.AddSystem(&watcher);
    HeadlessBackend backend;
    backend.Init(engine);

    // Set before the scene loads, so that its objects find the chosen level from their first
    // frame.
    LevelManager::levelNo = o.level;
    engine.LoadScene("GameScene");
    for (int frame = 0; frame < o.frames; ++frame) {
        if (!backend.PumpEvents(engine)) break;
        float dt = backend.FrameDelta();
        // Uses the frame time recorded in the replay, so the run does not depend on the machine's
        // speed. If the replay has none for this frame, the backend's value stands.
        if (input.IsReplaying()) dt = input.ReplayFrameDelta().value_or(dt);
        engine.Step(dt);
        backend.Present(engine);
        if (o.afterFrame) o.afterFrame(frame);
    }
    engine.ApplicationQuit();
    backend.Shutdown(engine);
    // The locals are destroyed before the engine, which was declared earlier. Leaving them
    // attached would let it hold dangling pointers during its own teardown.
    engine.RemoveSystem(&watcher);
    engine.RemoveSystem(&render);
    engine.RemoveSystem(&pointer);
    return result;
}

} // namespace level_test
