// Shooter stress benchmark: E enemies and S shots in a 16 x 8 area, one physics step a frame at
// 1/60 s. Enemies are dynamic bodies (fixed rotation, no gravity) as a Box2D user would make them;
// every begin contact between a shot and an enemy sends the enemy one hit. Runs, side by side:
//   peer=ours  variant=dynamic    the engine in whole frames (components, step, trigger and message calls)
//   peer=ours  variant=kinematic  the same with kinematic enemies moved by the engine itself
//   peer=box2d variant=query      Box2D used well: shots as plain data tested with b2World::QueryAABB,
//                                 begin contacts from the change in each shot's overlap list
//   peer=box2d variant=sensors    one kinematic body and sensor circle a shot (skipped past 10,000 shots,
//                                 where a run takes minutes)
// Usage: PhysicsStress [E S [F [R [W]]]]   (W, the warm-up frames, may be 0).
// NR_STRESS_ONLY=ours (or box2d) runs one peer alone, for a profiler.
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

namespace {

constexpr float kWidth = 16, kHeight = 8;
constexpr float kEnemyRadius = 0.25f, kShotRadius = 0.05f, kShotSpeed = 12;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr int kEnemyLayer = 8, kShotLayer = 9;

// The scenario's generator: s = s * 1664525 + 1013904223 (mod 2^32), uniform = (s >> 8) / 2^24.
struct Lcg {
    uint32_t s = 12345;
    float Uniform() {
        s = s * 1664525u + 1013904223u;
        return float(s >> 8) / 16777216.0f;
    }
};

Lcg gRandom;
int64_t gBeginContacts = 0; // begin contacts seen by the shots
int64_t gHits = 0;          // hits received by the enemies
int64_t gRespawns = 0;

struct EnemyStart {
    float x, y, vx, vy;
};
struct ShotStart {
    float x, y, vx, vy;
};

// Draws in the scenario's order: every enemy (x, y, heading, speed), then every shot (x, y, jitter).
void DrawStarts(int enemies, int shots, std::vector<EnemyStart>& e, std::vector<ShotStart>& s) {
    for (int i = 0; i < enemies; ++i) {
        float x = kEnemyRadius + gRandom.Uniform() * (kWidth - 2 * kEnemyRadius);
        float y = kEnemyRadius + gRandom.Uniform() * (kHeight - 2 * kEnemyRadius);
        float heading = gRandom.Uniform() * kTwoPi;
        float speed = 1 + gRandom.Uniform() * 2;
        e.push_back({x, y, speed * std::cos(heading), speed * std::sin(heading)});
    }
    for (int i = 0; i < shots; ++i) {
        float x = gRandom.Uniform() * kWidth;
        float y = gRandom.Uniform() * kHeight;
        float jitter = -15 + gRandom.Uniform() * 30;
        float heading = ((i % 2) ? 270.0f : 90.0f) + jitter;
        float rad = heading * (kTwoPi / 360.0f);
        s.push_back({x, y, kShotSpeed * std::cos(rad), kShotSpeed * std::sin(rad)});
    }
}

// A shot outside [-r, 16 + r] x [-r, 8 + r] comes back at its edge with a new heading.
bool Respawn(int index, float px, float py, float& x, float& y, float& vx, float& vy) {
    const float r = kShotRadius;
    if (px >= -r && px <= kWidth + r && py >= -r && py <= kHeight + r) return false;
    ++gRespawns;
    x = gRandom.Uniform() * kWidth;
    y = (index % 2) ? kHeight : 0.0f;
    float jitter = -15 + gRandom.Uniform() * 30;
    float rad = (((index % 2) ? 270.0f : 90.0f) + jitter) * (kTwoPi / 360.0f);
    vx = kShotSpeed * std::cos(rad);
    vy = kShotSpeed * std::sin(rad);
    return true;
}

// An enemy heading out of the area turns back along that axis.
bool Bounce(float x, float y, float& vx, float& vy) {
    const float r = kEnemyRadius;
    bool changed = false;
    if ((x < r && vx < 0) || (x > kWidth - r && vx > 0)) {
        vx = -vx;
        changed = true;
    }
    if ((y < r && vy < 0) || (y > kHeight - r && vy > 0)) {
        vy = -vy;
        changed = true;
    }
    return changed;
}

// ---------------------------------------------------------------- measuring

struct RunResult {
    double nsPerFrame = 0;
    double beginsPerFrame = 0;
    double hitsPerFrame = 0;
    double respawnsPerFrame = 0;
    std::vector<double> frameNs;
};

// Times each frame of fn after the warm-up; the counters cover the measured frames only.
template <class Fn> RunResult Measure(int frames, int warmup, Fn&& frame) {
    for (int f = 0; f < warmup; ++f) frame();
    gBeginContacts = gHits = gRespawns = 0;
    RunResult r;
    r.frameNs.reserve(size_t(frames));
    auto t0 = std::chrono::steady_clock::now();
    auto prev = t0;
    for (int f = 0; f < frames; ++f) {
        frame();
        auto now = std::chrono::steady_clock::now();
        r.frameNs.push_back(std::chrono::duration<double, std::nano>(now - prev).count());
        prev = now;
    }
    const double n = double(std::max(1, frames));
    r.nsPerFrame = std::chrono::duration<double, std::nano>(prev - t0).count() / n;
    r.beginsPerFrame = double(gBeginContacts) / n;
    r.hitsPerFrame = double(gHits) / n;
    r.respawnsPerFrame = double(gRespawns) / n;
    return r;
}

// ---------------------------------------------------------------- the engine's way

class StressEnemy : public platform::Component {
    NR_COMPONENT(StressEnemy, platform::Component)
public:
    void Awake() override { body = GetComponent<platform::Rigidbody2D>(); }
    void FixedUpdate() override {
        platform::Vec2 p = body->position(), v = body->velocity();
        if (Bounce(p.x, p.y, v.x, v.y)) body->SetVelocity(v);
    }
    void ApplyDamage(float amount) {
        health -= amount;
        ++gHits;
    }

private:
    platform::Rigidbody2D* body = nullptr;
    float health = 1e9f;
};

class StressShot : public platform::Component {
    NR_COMPONENT(StressShot, platform::Component)
public:
    int index = 0;
    void Awake() override { body = GetComponent<platform::Rigidbody2D>(); }
    void FixedUpdate() override {
        platform::Vec2 p = body->position();
        float x, y, vx, vy;
        if (!Respawn(index, p.x, p.y, x, y, vx, vy)) return;
        body->SetPosition({x, y});
        body->SetVelocity({vx, vy});
    }
    // As the game's shots do: a hit is a collider of the target's tag entering the trigger, and the
    // target hears of it by a named message.
    void OnTriggerEnter2D(platform::Collider2D& other) override {
        if (!other.gameObject().CompareTag("Enemy")) return;
        ++gBeginContacts;
        other.gameObject().SendMessage("ApplyDamage", platform::MessageArg(1.0f));
    }

private:
    platform::Rigidbody2D* body = nullptr;
};

void StressEnemy::Reflect(platform::TypeBuilder<StressEnemy>& b) { b.Message<&StressEnemy::ApplyDamage>("ApplyDamage"); }
void StressShot::Reflect(platform::TypeBuilder<StressShot>&) {}

RunResult RunEngine(int enemies, int shots, int frames, int warmup, bool kinematicEnemies) {
    using namespace platform;
    gRandom = Lcg{};
    std::vector<EnemyStart> es;
    std::vector<ShotStart> ss;
    DrawStarts(enemies, shots, es, ss);

    auto engine = std::make_unique<Engine>();
    Time::SetFixedDeltaTime(kStep); // one physics step a frame
    engine->Add<PhysicsSystem>();
    Physics2D::SetGravity({0, 0});
    Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
    Physics2D::IgnoreLayerCollision(kShotLayer, kShotLayer);
    for (int i = 0; i < enemies; ++i) {
        GameObject* o = engine->CreateObject("Enemy");
        o->SetTag("Enemy");
        o->layer = kEnemyLayer;
        o->transform().SetPosition({es[size_t(i)].x, es[size_t(i)].y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = kinematicEnemies ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic;
        rb->fixedRotation = true;
        rb->gravityScale = 0;
        rb->SetVelocity({es[size_t(i)].vx, es[size_t(i)].vy});
        o->AddComponent<CircleCollider2D>()->radius = kEnemyRadius;
        o->AddComponent<StressEnemy>();
    }
    for (int i = 0; i < shots; ++i) {
        GameObject* o = engine->CreateObject("Shot");
        o->layer = kShotLayer;
        o->transform().SetPosition({ss[size_t(i)].x, ss[size_t(i)].y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = RigidbodyType2D::Kinematic;
        rb->SetVelocity({ss[size_t(i)].vx, ss[size_t(i)].vy});
        auto* c = o->AddComponent<CircleCollider2D>();
        c->radius = kShotRadius;
        c->isTrigger = true;
        o->AddComponent<StressShot>()->index = i;
    }
    return Measure(frames, warmup, [&] { engine->Step(kStep); });
}

RunResult RunDynamic(int e, int s, int f, int w) { return RunEngine(e, s, f, w, false); }
RunResult RunKinematic(int e, int s, int f, int w) { return RunEngine(e, s, f, w, true); }

// ---------------------------------------------------------------- Box2D, shared by both baselines

// An enemy's own record; a hit is a plain call on it (the cheapest a Box2D game could make it).
struct Box2DEnemy {
    b2Body* body = nullptr;
    float health = 1e9f;
    void ApplyDamage(float amount) {
        health -= amount;
        ++gHits;
    }
};

void CreateEnemies(b2World& world, const std::vector<EnemyStart>& es, std::vector<Box2DEnemy>& out, uint16_t category,
                   uint16_t mask) {
    out.resize(es.size());
    for (size_t i = 0; i < es.size(); ++i) {
        const EnemyStart& e = es[i];
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.fixedRotation = true;
        def.gravityScale = 0;
        def.position.Set(e.x, e.y);
        def.linearVelocity.Set(e.vx, e.vy);
        def.userData.pointer = reinterpret_cast<uintptr_t>(&out[i]);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kEnemyRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.filter.categoryBits = category;
        fd.filter.maskBits = mask;
        b->CreateFixture(&fd);
        out[i].body = b;
    }
}

void BounceEnemies(std::vector<Box2DEnemy>& enemies) {
    for (Box2DEnemy& e : enemies) {
        b2Vec2 p = e.body->GetPosition(), v = e.body->GetLinearVelocity();
        if (Bounce(p.x, p.y, v.x, v.y)) e.body->SetLinearVelocity(v);
    }
}

Box2DEnemy& EnemyOf(b2Fixture* f) { return *reinterpret_cast<Box2DEnemy*>(f->GetBody()->GetUserData().pointer); }

// ---------------------------------------------------------------- Box2D with a sensor body a shot

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* c) override {
        ++gBeginContacts;
        b2Fixture* enemy = c->GetFixtureA()->IsSensor() ? c->GetFixtureB() : c->GetFixtureA();
        EnemyOf(enemy).ApplyDamage(1);
    }
};

RunResult RunBox2DSensors(int enemies, int shots, int frames, int warmup) {
    gRandom = Lcg{};
    std::vector<EnemyStart> es;
    std::vector<ShotStart> ss;
    DrawStarts(enemies, shots, es, ss);
    b2World world(b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);
    // Box2D pairs a kinematic sensor with dynamic bodies only; filters keep each kind from meeting its own.
    std::vector<Box2DEnemy> enemyRecords;
    CreateEnemies(world, es, enemyRecords, 0x2, 0x1);
    std::vector<b2Body*> shotBodies;
    for (const ShotStart& s : ss) {
        b2BodyDef def;
        def.type = b2_kinematicBody;
        def.position.Set(s.x, s.y);
        def.linearVelocity.Set(s.vx, s.vy);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kShotRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.isSensor = true;
        fd.filter.categoryBits = 0x1;
        fd.filter.maskBits = 0x2;
        b->CreateFixture(&fd);
        shotBodies.push_back(b);
    }
    return Measure(frames, warmup, [&] {
        BounceEnemies(enemyRecords);
        for (size_t i = 0; i < shotBodies.size(); ++i) {
            b2Body* b = shotBodies[i];
            b2Vec2 p = b->GetPosition();
            float x, y, vx, vy;
            if (!Respawn(int(i), p.x, p.y, x, y, vx, vy)) continue;
            b->SetTransform(b2Vec2(x, y), b->GetAngle());
            b->SetLinearVelocity(b2Vec2(vx, vy));
        }
        world.Step(kStep, 8, 3);
    });
}

// ---------------------------------------------------------------- Box2D queried: shots as plain data

struct QueryShots {
    std::vector<float> x, y, vx, vy;
    // Each shot's overlaps of the last frame and of this one: flat lists, [begin[i], begin[i + 1]).
    std::vector<b2Fixture*> last, now;
    std::vector<uint32_t> lastBegin, nowBegin;
};

// Collects the enemy fixtures whose circle overlaps one shot's.
class ShotQuery : public b2QueryCallback {
public:
    b2Vec2 center{0, 0};
    std::vector<b2Fixture*>* out = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        const b2Vec2 d = f->GetBody()->GetPosition() - center;
        const float r = kEnemyRadius + kShotRadius;
        if (d.LengthSquared() <= r * r) out->push_back(f);
        return true;
    }
};

RunResult RunBox2DQuery(int enemies, int shots, int frames, int warmup) {
    gRandom = Lcg{};
    std::vector<EnemyStart> es;
    std::vector<ShotStart> ss;
    DrawStarts(enemies, shots, es, ss);
    b2World world(b2Vec2(0, 0));
    std::vector<Box2DEnemy> enemyRecords;
    CreateEnemies(world, es, enemyRecords, 0x2, 0x0); // enemies meet nothing in the world itself
    QueryShots q;
    for (const ShotStart& s : ss) {
        q.x.push_back(s.x);
        q.y.push_back(s.y);
        q.vx.push_back(s.vx);
        q.vy.push_back(s.vy);
    }
    q.lastBegin.assign(ss.size() + 1, 0);
    q.nowBegin.assign(ss.size() + 1, 0);
    ShotQuery query;
    query.out = &q.now;
    const size_t n = ss.size();
    return Measure(frames, warmup, [&] {
        // Overlaps at the start of the step, as the other two report theirs.
        BounceEnemies(enemyRecords);
        q.now.clear();
        for (size_t i = 0; i < n; ++i) {
            float nx, ny, nvx, nvy;
            if (Respawn(int(i), q.x[i], q.y[i], nx, ny, nvx, nvy)) {
                q.x[i] = nx;
                q.y[i] = ny;
                q.vx[i] = nvx;
                q.vy[i] = nvy;
            }
            q.nowBegin[i] = uint32_t(q.now.size());
            query.center.Set(q.x[i], q.y[i]);
            b2AABB box;
            box.lowerBound.Set(q.x[i] - kShotRadius, q.y[i] - kShotRadius);
            box.upperBound.Set(q.x[i] + kShotRadius, q.y[i] + kShotRadius);
            world.QueryAABB(&query, box);
            // A begin contact: an overlap the shot did not have in the last frame.
            const uint32_t b0 = q.lastBegin[i], b1 = q.lastBegin[i + 1];
            for (size_t k = q.nowBegin[i]; k < q.now.size(); ++k) {
                b2Fixture* f = q.now[k];
                if (std::find(q.last.begin() + b0, q.last.begin() + b1, f) != q.last.begin() + b1) continue;
                ++gBeginContacts;
                EnemyOf(f).ApplyDamage(1);
            }
        }
        q.nowBegin[n] = uint32_t(q.now.size());
        std::swap(q.last, q.now);
        std::swap(q.lastBegin, q.nowBegin);
        world.Step(kStep, 8, 3);
        for (size_t i = 0; i < n; ++i) {
            q.x[i] += kStep * q.vx[i];
            q.y[i] += kStep * q.vy[i];
        }
    });
}

// ---------------------------------------------------------------- reporting

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[size_t(p * double(v.size() - 1) + 0.5)];
}

struct Config {
    int enemies, shots, frames, runs, warmup;
};

using RunFn = RunResult (*)(int, int, int, int);

RunResult Report(const char* peer, const char* variant, const Config& c, RunFn run) {
    std::vector<double> ns, begins, hits, respawns, frames;
    for (int r = 0; r < c.runs; ++r) {
        RunResult x = run(c.enemies, c.shots, c.frames, c.warmup);
        ns.push_back(x.nsPerFrame);
        begins.push_back(x.beginsPerFrame);
        hits.push_back(x.hitsPerFrame);
        respawns.push_back(x.respawnsPerFrame);
        frames.insert(frames.end(), x.frameNs.begin(), x.frameNs.end());
    }
    RunResult m;
    m.nsPerFrame = Percentile(ns, 0.5);
    m.beginsPerFrame = Percentile(begins, 0.5);
    m.hitsPerFrame = Percentile(hits, 0.5);
    m.respawnsPerFrame = Percentile(respawns, 0.5);
    std::printf("RESULT peer=%s variant=%s E=%d S=%d F=%d W=%d runs=%d ns_per_frame=%.0f ns_per_frame_min=%.0f "
                "frame_p50_ns=%.0f frame_p99_ns=%.0f begin_contacts_per_frame=%.3f hits_per_frame=%.3f "
                "respawns_per_frame=%.3f\n",
                peer, variant, c.enemies, c.shots, c.frames, c.warmup, c.runs, m.nsPerFrame,
                *std::min_element(ns.begin(), ns.end()), Percentile(frames, 0.5), Percentile(frames, 0.99),
                m.beginsPerFrame, m.hitsPerFrame, m.respawnsPerFrame);
    std::fflush(stdout);
    return m;
}

bool ParseInt(const char* s, int& out, int least) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || end == s || *end || v < least || v > 10000000) return false;
    out = int(v);
    return true;
}

void Compare(const char* what, const Config& c, const RunResult& ours, const RunResult& base) {
    const double diff =
        base.beginsPerFrame > 0 ? 100.0 * (ours.beginsPerFrame - base.beginsPerFrame) / base.beginsPerFrame : 0;
    std::printf("# E=%d S=%d: engine %.2fx as fast as %s, begin contacts differ by %.3f%%\n", c.enemies, c.shots,
                base.nsPerFrame / ours.nsPerFrame, what, diff);
}

} // namespace

int main(int argc, char** argv) {
    platform::Log::SetStderr(false);
    std::vector<Config> configs;
    if (argc == 1) {
        configs = {{50, 200, 600, 5, 60},      {200, 1000, 600, 5, 60},   {1000, 5000, 120, 3, 60},
                   {2000, 10000, 40, 3, 60},   {500, 20000, 40, 3, 60},   {4000, 20000, 30, 3, 30},
                   {8000, 40000, 20, 3, 20}};
    } else {
        Config c{0, 0, 600, 5, 60};
        int* fields[] = {&c.enemies, &c.shots, &c.frames, &c.runs, &c.warmup};
        if (argc < 3 || argc > 6) {
            std::fprintf(stderr, "usage: %s [E S [F [R [W]]]]\n", argv[0]);
            return 2;
        }
        for (int i = 1; i < argc; ++i) {
            const int least = i == 5 ? 0 : 1; // no warm-up is fine
            if (!ParseInt(argv[i], *fields[i - 1], least)) {
                std::fprintf(stderr, "%s: argument %d must be an integer of at least %d\n", argv[0], i, least);
                return 2;
            }
        }
        configs.push_back(c);
    }
    const char* only = std::getenv("NR_STRESS_ONLY");
    const std::string peer = only ? only : "";
    for (const Config& c : configs) {
        if (peer == "ours") {
            Report("ours", "dynamic", c, RunDynamic);
            continue;
        }
        if (peer == "box2d") {
            Report("box2d", "query", c, RunBox2DQuery);
            continue;
        }
        const RunResult ours = Report("ours", "dynamic", c, RunDynamic);
        Report("ours", "kinematic", c, RunKinematic);
        const RunResult query = Report("box2d", "query", c, RunBox2DQuery);
        Compare("queried Box2D", c, ours, query);
        if (c.shots <= 10000) {
            // A sensor body a shot costs seconds a frame at the larger sizes: fewer frames, one run.
            Config s = c;
            if (c.shots >= 5000) {
                s.frames = std::max(1, std::min(c.frames, c.shots >= 10000 ? 10 : 30));
                s.runs = 1;
            }
            const RunResult sensors = Report("box2d", "sensors", s, RunBox2DSensors);
            Compare("Box2D sensors", c, ours, sensors);
        }
        std::fflush(stdout);
    }
    return 0;
}
