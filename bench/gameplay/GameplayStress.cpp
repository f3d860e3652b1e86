// Gameplay stress: the level's own templates in one crowded arena, headless at 1/60 s frames. 300
// wandering enemies fire orbs and needles from their weapons at the ship (a ghost, so their shots fly
// on), a ring of the ship's laser turrets cuts them down: shield and health hits, hit sparks, shield
// flashes, explosions with debris, the sounds of all of it, and a new enemy for each one that dies.
// Prints the time of a frame and the heap allocations a frame (a counting operator new) over the
// measured frames, after a warm-up. Usage: GameplayStress [measuredFrames [warmupFrames [enemies [bare]]]];
// "bare" leaves out every effect and every death, to show what the shots, hits and weapons cost alone.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <new>
#include <string>
#include <vector>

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
#include "platform/Preferences.h"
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

// ---------------------------------------------------------------- counting allocator
namespace {
std::atomic<int64_t> gAllocations{0};
// With NR_TRACE_ALLOCATIONS=N, the call stacks of the first N allocations of the measured frames go to
// stderr (addr2line -Cfe the binary turns their offsets into names).
std::atomic<int> gTraceLeft{0};
std::atomic<bool> gTracing{false};
void Trace() {
    if (!gTracing.load(std::memory_order_relaxed) || gTraceLeft.fetch_sub(1) <= 0) return;
    gTracing = false; // backtrace may allocate itself
    void* frames[24];
    const int n = backtrace(frames, 24);
    std::fprintf(stderr, "allocation:\n");
    backtrace_symbols_fd(frames + 1, n - 1, 2);
    gTracing = true;
}
} // namespace
void* operator new(std::size_t n) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    Trace();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    if (void* p = std::aligned_alloc(al, (n + al - 1) / al * al)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
// The nothrow forms too (std::stable_sort's buffer takes one): left to the runtime, their memory would
// come back through the free below, which a sanitizer reports as a mismatch.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t al = static_cast<std::size_t>(a);
    return std::aligned_alloc(al, (n + al - 1) / al * al);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept { return operator new(n, a, t); }
// Every operator new above takes its memory from malloc, so free is the match; GCC cannot see that
// once these are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfW = 20, kHalfH = 11; // the arena, all of it on screen
constexpr int kTurrets = 48;

const char* const kEnemyKinds[] = {"EnemyWanderer", "EnemyWanderer", "EnemyBig", "EnemyFlyer"};

struct Arena {
    Engine& engine;
    bool bare = false;
    std::vector<ObjectRef> enemies;
    std::vector<Ref<ZAR::ZARWeapon>> turrets;
    int spawned = 0, died = 0;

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
        e->waypointArea = {-kHalfW, -kHalfH, 2 * kHalfW, 2 * kHalfH};
        e->health = 40;
        e->shield = 10;
        e->speed = 1.5f;
        e->itemDrops.clear();
        if (bare) {
            e->health = 1e9f;
            e->shield = 0;
            e->shieldEffect = nullptr;
            e->deathEffect = {};
            e->meleeEffect = {};
        }
        if (auto* r = o->GetComponent<ZAR::ZARRemoveAfter>()) engine.Destroy(r);
        ++spawned;
        return o;
    }

    // Each enemy weapon fires about three shots a second; the sum is kept near 3,000 live shots.
    void TuneEnemyWeapons() {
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
    void Tend(int wanted) {
        for (ObjectRef& r : enemies)
            if (!r) {
                ++died;
                r = SpawnEnemy();
            }
        while (static_cast<int>(enemies.size()) < wanted) enemies.emplace_back(SpawnEnemy());
        TuneEnemyWeapons();
        for (size_t i = 0; i < turrets.size(); ++i) {
            ZAR::ZARWeapon* w = turrets[i].Get();
            if (!w || w->currentTarget) continue;
            const ObjectRef& target = enemies[(i * 37 + static_cast<size_t>(Time::frameCount())) % enemies.size()];
            w->currentTarget = target;
        }
    }
};

// The game controller's side of the score an enemy's death sends, as the level's controller takes it.
class ScoreTally : public Component {
    NR_COMPONENT(ScoreTally, Component)
public:
    int score = 0;
    void AddScore(int s) { score += s; }
};
void ScoreTally::Reflect(TypeBuilder<ScoreTally>& b) { b.Message<&ScoreTally::AddScore>("AddScore"); }

struct Counts {
    int enemies = 0, shots = 0, effects = 0, objects = 0;
};

Counts Census(Engine& engine, std::vector<GameObject*>& scratch) {
    Counts c;
    scratch.clear();
    engine.AllActiveObjects(scratch);
    c.objects = static_cast<int>(scratch.size());
    for (GameObject* o : scratch) {
        if (o->GetComponent<ZAR::ZARShot>()) ++c.shots;
        else if (o->GetComponent<ZAR::ZAREnemy>()) ++c.enemies;
        else if (o->name.rfind("Fx", 0) == 0) ++c.effects;
    }
    return c;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<size_t>(p * static_cast<double>(v.size() - 1))];
}

} // namespace

int main(int argc, char** argv) {
    const int measured = argc > 1 ? std::atoi(argv[1]) : 600;
    const int warmup = argc > 2 ? std::atoi(argv[2]) : 600;
    const int wanted = argc > 3 ? std::atoi(argv[3]) : 300;
    const bool bare = argc > 4 && std::string(argv[4]) == "bare";

    Log::SetStderr(false);
    Engine engine;
    Random::Seed(1);
    engine.Add<PreferenceStore>(std::filesystem::temp_directory_path() / "nr_gameplay_stress");
    engine.SetAssetRoot(NR_BUILT_ASSETS);
    RegisterFolders();

    // The game's services in frame order, tweens aside (the game's own code runs none).
    engine.Add<InputSystem>(InputSettings::Load(engine.AssetRoot() / InputSettings::kProjectFile));
    engine.Add<PhysicsSystem>();
    Physics2D::LoadSettings(engine.AssetRoot() / "settings" / "physics.json");
    engine.Add<AudioSystem>();
    RenderSystem render;
    engine.AddSystem(&render);
    HeadlessBackend backend(kFrame);
    backend.Init(engine);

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

    Arena arena{engine};
    arena.bare = bare;
    if (bare)
        for (const char* shot : {"ShotLaser", "ShotPlasma", "ShotMissile", "ShotNeedle", "ShotOrb"})
            if (const Template* t = engine.LoadTemplate(shot))
                if (auto* z = t->Root()->GetComponent<ZAR::ZARShot>()) z->hitEffect = z->shieldHitEffect = {};
    for (int i = 0; i < kTurrets; ++i) {
        const Template* t = engine.LoadTemplate(i % 3 == 2 ? "WeaponPlasma" : "WeaponLaser");
        const float a = static_cast<float>(i) * 6.2831853f / kTurrets;
        GameObject* w = engine.Instantiate(*t, {std::cos(a) * 9.0f, std::sin(a) * 6.0f, 0}, Quat{});
        arena.turrets.emplace_back(w->GetComponent<ZAR::ZARWeapon>());
    }

    std::vector<GameObject*> scratch;
    std::vector<double> ms, allocs;
    ms.reserve(static_cast<size_t>(measured));
    allocs.reserve(static_cast<size_t>(measured));
    Counts least{1 << 30, 1 << 30, 1 << 30, 1 << 30}, most;
    int zeroFrames = 0;
    const int died0 = 0;
    int diedAtStart = died0;
    for (int frame = 0; frame < warmup + measured; ++frame) {
        arena.Tend(wanted);
        if (frame == warmup) {
            diedAtStart = arena.died;
            // Storage for the peaks of copies still to come, as a game lays it by while it loads.
            engine.ReserveCopies(1024);
            Renderer::ReserveMaterials(256);
            for (std::size_t size = 64; size <= 2048; size += 64) SizeClassPool::Reserve(size, 128);
            if (const char* n = std::getenv("NR_TRACE_ALLOCATIONS")) {
                gTraceLeft = std::atoi(n);
                gTracing = true;
            }
        }
        const int64_t a0 = gAllocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        backend.PumpEvents(engine);
        engine.Step(kFrame);
        backend.Present(engine);
        const auto t1 = std::chrono::steady_clock::now();
        const int64_t a1 = gAllocations.load();
        if (frame < warmup) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        allocs.push_back(static_cast<double>(a1 - a0));
        if (a1 == a0) ++zeroFrames;
        if ((frame - warmup) % 30 == 0) {
            const Counts c = Census(engine, scratch);
            least = {std::min(least.enemies, c.enemies), std::min(least.shots, c.shots), std::min(least.effects, c.effects),
                     std::min(least.objects, c.objects)};
            most = {std::max(most.enemies, c.enemies), std::max(most.shots, c.shots), std::max(most.effects, c.effects),
                    std::max(most.objects, c.objects)};
        }
    }

    gTracing = false; // only the measured frames

    double sumMs = 0, sumAlloc = 0;
    for (double v : ms) sumMs += v;
    for (double v : allocs) sumAlloc += v;
    const double n = static_cast<double>(std::max<size_t>(1, ms.size()));
    std::printf("GameplayStress%s: %d measured frames after %d warm-up frames at 1/60 s, %d enemies wanted, %d turrets\n",
                bare ? " (bare: no effects, no deaths)" : "", measured, warmup, wanted, kTurrets);
    std::printf("  on screen (min..max): enemies %d..%d, shots %d..%d, effects %d..%d, objects %d..%d\n", least.enemies,
                most.enemies, least.shots, most.shots, least.effects, most.effects, least.objects, most.objects);
    std::printf("  enemies destroyed and respawned while measured: %d (%.1f a second)\n", arena.died - diedAtStart,
                (arena.died - diedAtStart) / (n * kFrame));
    std::printf("  frame time ms: mean %.3f  p50 %.3f  p95 %.3f  p99 %.3f  max %.3f\n", sumMs / n, Percentile(ms, 0.5),
                Percentile(ms, 0.95), Percentile(ms, 0.99), Percentile(ms, 1.0));
    std::printf("  heap allocations a frame: mean %.1f  p50 %.0f  p95 %.0f  max %.0f  frames with none: %d of %zu\n",
                sumAlloc / n, Percentile(allocs, 0.5), Percentile(allocs, 0.95), Percentile(allocs, 1.0), zeroFrames,
                ms.size());
    engine.RemoveSystem(&render);
    backend.Shutdown(engine);
    return 0;
}
