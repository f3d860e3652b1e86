// Shooter stress benchmark: E enemies and S shots in a 16 x 8 area, one physics step a frame at
// 1/60 s, counting trigger enters between shots and enemies. Runs the engine (components, physics
// step and trigger calls in whole engine frames) and, side by side, a bare Box2D world with one
// kinematic body and sensor circle a shot. Usage: PhysicsStress [E S [F [R [W]]]].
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
int64_t gBeginContacts = 0;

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

// ---------------------------------------------------------------- the engine's way

class StressEnemy : public platform::Component {
    NR_COMPONENT(StressEnemy, platform::Component)
public:
    void Awake() override { body = GetComponent<platform::Rigidbody2D>(); }
    void FixedUpdate() override {
        platform::Vec2 p = body->position(), v = body->velocity();
        if (Bounce(p.x, p.y, v.x, v.y)) body->SetVelocity(v);
    }

private:
    platform::Rigidbody2D* body = nullptr;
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
    // As the game's shots do: a hit is a collider of the target's tag entering the trigger.
    void OnTriggerEnter2D(platform::Collider2D& other) override {
        if (other.gameObject().CompareTag("Enemy")) ++gBeginContacts;
    }

private:
    platform::Rigidbody2D* body = nullptr;
};

void StressEnemy::Reflect(platform::TypeBuilder<StressEnemy>&) {}
void StressShot::Reflect(platform::TypeBuilder<StressShot>&) {}

struct RunResult {
    double nsPerFrame;
    double beginsPerFrame;
};

RunResult RunEngine(int enemies, int shots, int frames, int warmup) {
    using namespace platform;
    gRandom = Lcg{};
    std::vector<EnemyStart> es;
    std::vector<ShotStart> ss;
    DrawStarts(enemies, shots, es, ss);

    auto engine = std::make_unique<Engine>();
    Time::SetFixedDeltaTime(kStep); // one physics step a frame
    engine->Add<PhysicsSystem>();
    Physics2D::IgnoreLayerCollision(kEnemyLayer, kEnemyLayer);
    Physics2D::IgnoreLayerCollision(kShotLayer, kShotLayer);
    for (int i = 0; i < enemies; ++i) {
        GameObject* o = engine->CreateObject("Enemy");
        o->SetTag("Enemy");
        o->layer = kEnemyLayer;
        o->transform().SetPosition({es[size_t(i)].x, es[size_t(i)].y, 0});
        auto* rb = o->AddComponent<Rigidbody2D>();
        rb->bodyType = RigidbodyType2D::Kinematic;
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
    for (int f = 0; f < warmup; ++f) engine->Step(kStep);
    gBeginContacts = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) engine->Step(kStep);
    auto t1 = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
    return {ns / frames, double(gBeginContacts) / frames};
}

// ---------------------------------------------------------------- bare Box2D with sensors

class CountingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++gBeginContacts; }
};

RunResult RunBox2D(int enemies, int shots, int frames, int warmup) {
    gRandom = Lcg{};
    std::vector<EnemyStart> es;
    std::vector<ShotStart> ss;
    DrawStarts(enemies, shots, es, ss);
    b2World world(b2Vec2(0, 0));
    CountingListener listener;
    world.SetContactListener(&listener);
    // Enemies must be dynamic for Box2D to pair them with kinematic shots; filters keep each kind
    // from meeting its own.
    std::vector<b2Body*> enemyBodies, shotBodies;
    for (const EnemyStart& e : es) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(e.x, e.y);
        def.linearVelocity.Set(e.vx, e.vy);
        b2Body* b = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kEnemyRadius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.filter.categoryBits = 0x2;
        fd.filter.maskBits = 0x1;
        b->CreateFixture(&fd);
        enemyBodies.push_back(b);
    }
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
    auto frame = [&] {
        for (b2Body* b : enemyBodies) {
            b2Vec2 p = b->GetPosition(), v = b->GetLinearVelocity();
            if (Bounce(p.x, p.y, v.x, v.y)) b->SetLinearVelocity(v);
        }
        for (size_t i = 0; i < shotBodies.size(); ++i) {
            b2Body* b = shotBodies[i];
            b2Vec2 p = b->GetPosition();
            float x, y, vx, vy;
            if (!Respawn(int(i), p.x, p.y, x, y, vx, vy)) continue;
            b->SetTransform(b2Vec2(x, y), b->GetAngle());
            b->SetLinearVelocity(b2Vec2(vx, vy));
        }
        world.Step(kStep, 8, 3);
    };
    for (int f = 0; f < warmup; ++f) frame();
    gBeginContacts = 0;
    auto t0 = std::chrono::steady_clock::now();
    for (int f = 0; f < frames; ++f) frame();
    auto t1 = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
    return {ns / frames, double(gBeginContacts) / frames};
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) * 0.5;
}

struct Config {
    int enemies, shots, frames, runs, warmup;
};

RunResult Report(const char* variant, const Config& c, RunResult (*run)(int, int, int, int)) {
    std::vector<double> ns, begins;
    for (int r = 0; r < c.runs; ++r) {
        RunResult x = run(c.enemies, c.shots, c.frames, c.warmup);
        ns.push_back(x.nsPerFrame);
        begins.push_back(x.beginsPerFrame);
    }
    RunResult m{Median(ns), Median(begins)};
    std::printf("RESULT peer=ours variant=%s E=%d S=%d F=%d runs=%d ns_per_frame=%.0f begin_contacts_per_frame=%.3f\n",
                variant, c.enemies, c.shots, c.frames, c.runs, m.nsPerFrame, m.beginsPerFrame);
    std::fflush(stdout);
    return m;
}

bool ParseInt(const char* s, int& out) {
    char* end = nullptr;
    long v = std::strtol(s, &end, 10);
    if (!end || *end || v <= 0 || v > 10000000) return false;
    out = int(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    platform::Log::SetStderr(false);
    std::vector<Config> configs;
    if (argc == 1) {
        configs = {{50, 200, 600, 5, 60}, {200, 1000, 600, 5, 60}, {1000, 5000, 120, 3, 60}, {2000, 10000, 40, 3, 60}};
    } else {
        Config c{0, 0, 600, 5, 60};
        int* fields[] = {&c.enemies, &c.shots, &c.frames, &c.runs, &c.warmup};
        if (argc < 3 || argc > 6) {
            std::fprintf(stderr, "usage: %s [E S [F [R [W]]]]\n", argv[0]);
            return 2;
        }
        for (int i = 1; i < argc; ++i) {
            if (!ParseInt(argv[i], *fields[i - 1])) {
                std::fprintf(stderr, "%s: argument %d must be a positive integer\n", argv[0], i);
                return 2;
            }
        }
        configs.push_back(c);
    }
    for (const Config& c : configs) {
        RunResult ours = Report("engine", c, RunEngine);
        RunResult base = Report("box2d-sensors", c, RunBox2D);
        double diff = base.beginsPerFrame > 0 ? 100.0 * (ours.beginsPerFrame - base.beginsPerFrame) / base.beginsPerFrame : 0;
        std::printf("# E=%d S=%d: engine %.1fx faster, begin contacts differ by %.3f%%\n", c.enemies, c.shots,
                    base.nsPerFrame / ours.nsPerFrame, diff);
        std::fflush(stdout);
    }
    return 0;
}
