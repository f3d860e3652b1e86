/*
 * Builds a headless game scene with a ghosted ship, a ring of turrets and a crowd of enemies, and
 * runs it one frame at a time. The constructor sets up the services, the fixed objects and the
 * turrets but no enemies; the first Tend fills the list up to the wanted count. Tend belongs
 * before each Step, as Frame has it, because it refills the slots of enemies that have gone and
 * gives idle turrets a target. The state of a run is kept in Parts, and Census reads its counts
 * from the engine's active objects.
 */
#include "StressWave.h"

#include <cmath>
#include <cstddef>

#include "audio/SoundFxManager.h"
#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARPlayer.h"
#include "gameplay/ZARRemoveAfter.h"
#include "gameplay/ZARShot.h"
#include "gameplay/ZARWeapon.h"
#include "generated/RegisterFolders.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/SizeClassPool.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {

constexpr float kHalfW = 20, kHalfH = 11; // the arena, all of it on screen
// The wanderer stands here twice, so four spawns in a row give two wanderers, one big enemy and
// one flyer.
const char* const kEnemyKinds[] = {"EnemyWanderer", "EnemyWanderer", "EnemyBig", "EnemyFlyer"};

} // namespace

// The game controller's side of the score an enemy's death sends, as the level's controller takes it.
class ScoreTally : public Component {
    NR_COMPONENT(ScoreTally, Component)
public:
    int score = 0;
    void AddScore(int s) { score += s; }
};
// Binds the method to its name, so that a message sent by name to the controller object reaches
// it.
void ScoreTally::Reflect(TypeBuilder<ScoreTally>& b) { b.Message<&ScoreTally::AddScore>("AddScore"); }

struct StressWave::Parts {
    // Declared first and so destroyed last: the references, the backend and the render system
    // below go while the engine still exists.
    platform::Engine engine;
    RenderSystem render;
    HeadlessBackend backend{kFrame};
    int wanted = 0;
    bool bare = false;
    std::vector<ObjectRef> enemies;
    std::vector<Ref<ZAR::ZARWeapon>> turrets;
    std::vector<GameObject*> scratch;
    int spawned = 0, died = 0;

    // Takes the kinds in turn by the number spawned so far: with spawned at 6 the index is 2,
    // EnemyBig. Returns null, and leaves the turn where it is, if the template does not load.
    GameObject* SpawnEnemy() {
        const char* kind = kEnemyKinds[spawned % 4];
        const Template* t = engine.LoadTemplate(kind);
        if (!t) return nullptr;
        const Vec3 at{Random::Range(-kHalfW, kHalfW), Random::Range(-kHalfH, kHalfH), 0};
        GameObject* o = engine.Instantiate(*t, at, Quat{});
        auto* e = o->GetComponent<ZAR::ZAREnemy>();
        // Wander over the whole arena, last long enough to be hit many times, never leave.
        e->randomWaypoint = true;
        e->chaseTarget = true;
        // A corner and a size, not two corners: (-20, -11) with 40 by 22 covers the arena.
        e->waypointArea = {-kHalfW, -kHalfH, 2 * kHalfW, 2 * kHalfH};
        e->health = 40;
        e->shield = 10;
        e->speed = 1.5f;
        e->itemDrops.clear();
        // In a bare run the health is far too large for hits to use up, so enemies stay, and the
        // emptied effect fields leave nothing to spawn.
        if (bare) {
            e->health = 1e9f;
            e->shield = 0;
            e->shieldEffect = nullptr;
            e->deathEffect = {};
            e->meleeEffect = {};
        }
        // Destroys the component alone; the enemy that carried it stays.
        if (auto* r = o->GetComponent<ZAR::ZARRemoveAfter>()) engine.Destroy(r);
        ++spawned;
        return o;
    }

    // Each enemy weapon fires about three shots a second; the sum is kept near 3,000 live shots.
    void TuneEnemyWeapons() {
        // Runs on each Tend, because an enemy may have no weapon instance yet; it is then passed
        // over and tried again on a later call. A burst of one shot doubles as the mark of a
        // weapon already tuned.
        for (const ObjectRef& r : enemies) {
            GameObject* o = r.Get();
            if (!o) continue;
            auto* e = o->GetComponent<ZAR::ZAREnemy>();
            GameObject* w = e ? e->weaponInstance.Get() : nullptr;
            auto* weapon = w ? w->GetComponent<ZAR::ZARWeapon>() : nullptr;
            if (!weapon || weapon->burstShots == 1) continue;
            weapon->burstShots = 1;
            weapon->burstDelay = 0;
            weapon->shotRate = 0.3f;
        }
    }

    // Keeps the head count, and points each turret at some enemy.
    void Tend() {
        // A dead enemy's reference tests false. The new enemy takes over the same slot, so the
        // list keeps its length.
        for (ObjectRef& r : enemies)
            if (!r) {
                ++died;
                r = SpawnEnemy();
            }
        while (static_cast<int>(enemies.size()) < wanted) enemies.emplace_back(SpawnEnemy());
        TuneEnemyWeapons();
        // A turret keeps its target for as long as the reference holds; only those without one
        // choose again.
        for (size_t i = 0; i < turrets.size(); ++i) {
            ZAR::ZARWeapon* w = turrets[i].Get();
            if (!w || w->currentTarget) continue;
            // The factor 37 spreads neighbouring turrets over the list, and the frame count shifts
            // the choice with time. With 100 enemies at frame 10, turrets 0, 1, 2 and 3 take
            // enemies 10, 47, 84 and 21. The modulo needs a list that is not empty, so the wanted
            // count must be at least 1.
            const ObjectRef& target = enemies[(i * 37 + static_cast<size_t>(Time::frameCount())) % enemies.size()];
            w->currentTarget = target;
        }
    }
};

StressWave::StressWave(const std::filesystem::path& assets, int wantedEnemies, bool bare) : parts(std::make_unique<Parts>()) {
    Parts& p = *parts;
    platform::Engine& engine = p.engine;
    p.wanted = wantedEnemies;
    p.bare = bare;
    p.enemies.reserve(static_cast<size_t>(wantedEnemies));
    p.scratch.reserve(1 << 14);
    // A fixed seed, set before anything is spawned, so that each run starts from the same random
    // sequence.
    Random::Seed(1);
    engine.Add<PreferenceStore>(std::filesystem::temp_directory_path() / "nr_gameplay_stress");
    engine.SetAssetRoot(assets);
    RegisterFolders();

    // The game's services in frame order, tweens aside (the game's own code runs none).
    engine.Add<InputSystem>(InputSettings::Load(engine.AssetRoot() / InputSettings::kProjectFile));
    engine.Add<PhysicsSystem>();
    Physics2D::LoadSettings(engine.AssetRoot() / "settings" / "physics.json");
    engine.Add<AudioSystem>();
    engine.AddSystem(&p.render);
    p.backend.Init(engine);

    GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 12;
    engine.CreateObject("SoundFxManager")->AddComponent<SoundFxManager>();
    GameObject* gc = engine.CreateObject("GameController");
    gc->SetTag("GameController");
    ComponentRegistry::Register<ScoreTally>();
    gc->AddComponent<ScoreTally>();

    // The ship as the level has it (its weapon and effects), made a ghost so that the enemy shots fly on.
    GameObject* ship = engine.CreateObject("Ship");
    ship->SetTag("Player");
    ship->layer = 8;
    auto* player = ship->AddComponent<ZAR::ZARPlayer>();
    player->weapons = {TemplateRef("WeaponLaser"), TemplateRef("WeaponPlasma"), TemplateRef("WeaponMissile")};
    player->health = 1e9f;
    player->gamepadControls = true;
    player->shieldEffect = TemplateRef("FxShipShieldFlash");
    ship->AddComponent<CircleCollider2D>()->isTrigger = true;
    ship->SendMessage("ToggleGhost", 1);

    // Weapons create the shots later, out of reach of this class, so the hit effects are cleared
    // on the templates before the first turret exists.
    if (bare)
        for (const char* shot : {"ShotLaser", "ShotPlasma", "ShotMissile", "ShotNeedle", "ShotOrb"})
            if (const Template* t = engine.LoadTemplate(shot))
                if (auto* z = t->Root()->GetComponent<ZAR::ZARShot>()) z->hitEffect = z->shieldHitEffect = {};
    for (int i = 0; i < kTurrets; ++i) {
        // Every third turret, from index 2 to 47, is a plasma one: 16 of the 48, against 32
        // lasers.
        const Template* t = engine.LoadTemplate(i % 3 == 2 ? "WeaponPlasma" : "WeaponLaser");
        // The turrets stand 7.5 degrees of angle apart on an ellipse 18 wide and 12 high: number 0
        // is at (9, 0), number 12 at (0, 6).
        const float a = static_cast<float>(i) * 6.2831853f / kTurrets;
        GameObject* w = engine.Instantiate(*t, {std::cos(a) * 9.0f, std::sin(a) * 6.0f, 0}, Quat{});
        p.turrets.emplace_back(w->GetComponent<ZAR::ZARWeapon>());
    }
}

StressWave::~StressWave() {
    // The engine was given the address of a member of Parts, so that system is taken out before
    // the members are destroyed. The backend also needs a live engine for its shutdown.
    parts->engine.RemoveSystem(&parts->render);
    parts->backend.Shutdown(parts->engine);
}

void StressWave::Tend() { parts->Tend(); }

void StressWave::Step() {
    parts->backend.PumpEvents(parts->engine);
    parts->engine.Step(kFrame);
    parts->backend.Present(parts->engine);
}

void StressWave::LayBy() {
    parts->engine.ReserveCopies(4096);
    if (auto* physics = parts->engine.Find<PhysicsSystem>()) physics->ReserveContacts(16384);
    Renderer::ReserveMaterials(512);
    // Covers 32 sizes, 64, 128 and so on up to 2048, with a count of 384 for each.
    for (std::size_t size = 64; size <= 2048; size += 64) SizeClassPool::Reserve(size, 384);
}

StressWave::Counts StressWave::Census() {
    Counts c;
    std::vector<GameObject*>& scratch = parts->scratch;
    // Clearing keeps the capacity, at least 16,384 entries from the constructor, so the vector
    // grows only if more objects than that are active.
    scratch.clear();
    parts->engine.AllActiveObjects(scratch);
    c.objects = static_cast<int>(scratch.size());
    // Each object falls into one group at most. The ship, the camera, the turrets and the like add
    // to the object total alone, so that total can exceed the sum of the other three.
    for (GameObject* o : scratch) {
        if (o->GetComponent<ZAR::ZARShot>()) ++c.shots;
        else if (o->GetComponent<ZAR::ZAREnemy>()) ++c.enemies;
        else if (o->name.rfind("Fx", 0) == 0) ++c.effects;
    }
    return c;
}

int StressWave::Died() const { return parts->died; }

platform::Engine& StressWave::GameEngine() { return parts->engine; }
