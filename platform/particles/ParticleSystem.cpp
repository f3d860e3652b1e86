/*
 * Runs a particle emitter: Simulate ages and moves the live particles each frame and then emits
 * new ones for the time that passed, and AppendQuads turns them into quads to draw. `emitting`
 * says whether the cycle is running; `playing` stays set until emission has ended and the last
 * particle is gone. cycleTime, emitCarry and burstFired hold the place in the cycle and are reset
 * by Restart. Emit, Simulate and AppendQuads must agree on the space that simulationSpace gives
 * the stored positions.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SaturatingInt.h"
#include "platform/Time.h"
#include "platform/particles/ParticleFields.h"

namespace platform {
namespace {

// Frame times are sums of floats: a cycle of n frames must not slip to n + 1.
bool Reached(float now, float until) { return now >= until - 1e-5f * std::max(1.0f, std::fabs(until)); }

// More than any effect of this game needs; a typo in data must not reserve gigabytes.
constexpr int kParticleLimit = 100000;

// Shortest cycle we run: a zero or negative duration would loop without end.
constexpr float kMinDuration = 0.05f;

Color Tint(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Needs keys sorted by time. Before the first key and after the last their values hold; between,
// keys (0, 1) and (0.5, 3) give 2 at life 0.25. Two keys at the same time make a jump: the first
// one's value at that moment, the second's just after it.
template <class Key, class V, class Get>
V Evaluate(const PoolVector<Key>& keys, float life, V fallback, Get get) {
    if (keys.empty()) return fallback;
    if (life <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (life <= keys[i].time) {
            const Key& a = keys[i - 1];
            const Key& b = keys[i];
            const float span = b.time - a.time;
            const float f = span > 0 ? (life - a.time) / span : 1;
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    return get(keys.back());
}

struct ColorMath { // Color lacks arithmetic; the key evaluation wants it
    Color c;
    ColorMath operator+(ColorMath o) const { return {{c.r + o.c.r, c.g + o.c.g, c.b + o.c.b, c.a + o.c.a}}; }
    ColorMath operator-(ColorMath o) const { return {{c.r - o.c.r, c.g - o.c.g, c.b - o.c.b, c.a - o.c.a}}; }
    ColorMath operator*(float f) const { return {{c.r * f, c.g * f, c.b * f, c.a * f}}; }
};

} // namespace

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& b) {
    b.Field<&ParticleSystem::duration>()
        .Field<&ParticleSystem::looping>()
        .Field<&ParticleSystem::startLifetime>()
        .Field<&ParticleSystem::startSpeed>()
        .Field<&ParticleSystem::startSize>()
        .Field<&ParticleSystem::startRotation>()
        .Field<&ParticleSystem::rotationSpeed>()
        .Field<&ParticleSystem::startColor>()
        .Field<&ParticleSystem::gravityModifier>()
        .Field<&ParticleSystem::simulationSpace>()
        .Field<&ParticleSystem::maxParticles>()
        .Field<&ParticleSystem::playOnAwake>()
        .Field<&ParticleSystem::emission>()
        .Field<&ParticleSystem::shape>()
        .Field<&ParticleSystem::sizeOverLifetime>()
        .Field<&ParticleSystem::colorOverLifetime>()
        .Field<&ParticleSystem::sortingLayerName>()
        .Field<&ParticleSystem::sortingOrder>()
        .Field<&ParticleSystem::spriteName>();
}

void ParticleSystem::Awake() {
    if (maxParticles < 0 || maxParticles > kParticleLimit) {
        const int fixed = std::clamp(maxParticles, 0, kParticleLimit);
        Log::Warning("ParticleSystem on \"", gameObject().name, "\": maxParticles ", maxParticles, " is out of range, using ",
                     fixed);
        maxParticles = fixed;
    }
    SortKeys();
    Reserve();
}

// Starts this system alone; child systems follow their own playOnAwake.
void ParticleSystem::OnEnable() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnDisable() { Stop(false, ParticleStopBehavior::StopEmittingAndClear); }

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// One list for every call: none of Play, Stop or Clear calls out while it walks the list.
std::vector<ParticleSystem*>& ParticleSystem::Collected(bool withChildren) {
    // The next call, from whichever system, overwrites the list, so the returned reference must
    // not be kept.
    static std::vector<ParticleSystem*> all;
    all.clear();
    Collect(withChildren, all);
    return all;
}

void ParticleSystem::Collect(bool withChildren, std::vector<ParticleSystem*>& out) {
    if (withChildren) gameObject().GetComponentsInChildren<ParticleSystem>(out, true);
    else out.push_back(this);
}

// A system still emitting keeps its place in the cycle. One that had stopped starts again from
// time 0, and particles left from before live on beside the new ones.
void ParticleSystem::Play(bool withChildren) {
    std::vector<ParticleSystem*>& all = Collected(withChildren);
    for (ParticleSystem* ps : all) {
        if (!ps->emitting) ps->Restart();
        ps->playing = ps->emitting = true;
    }
}

// With StopEmitting the live particles finish their lives, and Simulate drops `playing` when the
// last one dies.
void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    std::vector<ParticleSystem*>& all = Collected(withChildren);
    for (ParticleSystem* ps : all) {
        ps->emitting = false;
        if (behavior == ParticleStopBehavior::StopEmittingAndClear) ps->live.clear();
        if (ps->live.empty()) ps->playing = false;
    }
}

// A system that is emitting goes on doing so and stays `playing`.
void ParticleSystem::Clear(bool withChildren) {
    std::vector<ParticleSystem*>& all = Collected(withChildren);
    for (ParticleSystem* ps : all) {
        ps->live.clear();
        if (!ps->emitting) ps->playing = false;
    }
}

void ParticleSystem::Restart() {
    cycleTime = 0;
    emitCarry = 0;
    // One counter per burst: how often it has fired in this cycle.
    burstFired.assign(emission.bursts.size(), 0);
    SortKeys();
}

// Puts the keys in the order Evaluate relies on. The sort is stable so that two keys at one time,
// a jump, stay as written; the is_sorted test spares the temporary buffer stable_sort may
// allocate.
void ParticleSystem::SortKeys() {
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    if (!std::is_sorted(sizeOverLifetime.begin(), sizeOverLifetime.end(), byTime))
        std::stable_sort(sizeOverLifetime.begin(), sizeOverLifetime.end(), byTime);
    if (!std::is_sorted(colorOverLifetime.begin(), colorOverLifetime.end(), byTime))
        std::stable_sort(colorOverLifetime.begin(), colorOverLifetime.end(), byTime);
}

void ParticleSystem::Reserve() {
    // Clamped again, as in EmitNow, in case maxParticles changed after Awake.
    const int n = std::clamp(maxParticles, 0, kParticleLimit);
    if (live.capacity() < static_cast<size_t>(n)) live.reserve(n);
}

// World particles take the emitter's pose now and keep it. Local ones are stored relative to the
// emitter and get its pose only in AppendQuads.
void ParticleSystem::Emit(int count) {
    const Transform& tf = transform();
    if (simulationSpace == SimulationSpace::World) EmitNow(count, tf.rotation(), tf.position());
    else EmitNow(count, Quat{}, Vec3{});
}

void ParticleSystem::EmitNow(int count, const Quat& rotation, Vec3 origin) {
    // With a limit of 100 and 95 alive, a request for 30 makes 5. If the limit was lowered below
    // the live count, room is negative and nothing is made.
    const int room = std::clamp(maxParticles, 0, kParticleLimit) - static_cast<int>(live.size());
    count = std::min(count, room);
    if (count <= 0) return;
    // With capacity for the full limit, the push_backs below do not reallocate.
    Reserve();
    // Widens the spawn offset of world particles only; local ones are left to TransformPoint when
    // drawn.
    const Vec3 scale = simulationSpace == SimulationSpace::World ? transform().lossyScale() : Vec3::One();
    for (int i = 0; i < count; ++i) {
        Vec3 offset, dir;
        switch (shape.type) {
        case ParticleShapeType::Point: {
            const float a = Random::Range(0.0f, 2 * kPi);
            dir = {std::cos(a), std::sin(a), 0};
            break;
        }
        case ParticleShapeType::Circle: {
            const float a = Random::Range(0.0f, 2 * kPi);
            dir = {std::cos(a), std::sin(a), 0};
            // The square root spreads particles evenly over the area; a plain random radius would
            // crowd the centre. A draw of 0.25 gives half the radius, and that inner circle holds
            // a quarter of the area.
            const float r = shape.emitFromEdge ? shape.radius : shape.radius * std::sqrt(Random::Value());
            offset = dir * r;
            break;
        }
        case ParticleShapeType::Cone: {
            // Across the base from one side to the other, leaning out as far as the angle allows.
            const float u = Random::Range(-1.0f, 1.0f);
            // At the right end (u = 1) with angle 25 the lean is -25 degrees, so the direction is
            // about (0.42, 0.91): outwards on the side it starts from.
            const float lean = -u * shape.angle * kDeg2Rad;
            offset = {u * shape.radius, 0, 0};
            dir = {-std::sin(lean), std::cos(lean), 0};
            break;
        }
        }
        Particle p;
        p.position = origin + rotation * Vec3::Scale(offset, scale);
        p.velocity = rotation * dir * startSpeed.Pick();
        // Simulate divides by the lifetime, so it must stay above zero.
        p.lifetime = std::max(1e-4f, startLifetime.Pick());
        p.startSize = startSize.Pick();
        // Size and colour are set for life 0 because a new particle can be drawn before Simulate
        // first updates it.
        p.size = p.startSize * SizeAt(0);
        p.rotation = startRotation.Pick();
        p.rotationSpeed = rotationSpeed.Pick();
        p.startColor = startColor.Pick();
        p.color = Tint(p.startColor, ColorAt(0));
        live.push_back(p);
    }
}

float ParticleSystem::SizeAt(float life) const {
    return Evaluate(sizeOverLifetime, life, 1.0f, [](const SizeKey& k) { return k.size; });
}

Color ParticleSystem::ColorAt(float life) const {
    return Evaluate(colorOverLifetime, life, ColorMath{Color{}}, [](const ColorKey& k) { return ColorMath{k.color}; }).c;
}

// Ageing comes before emission, so the dead make room under maxParticles first, and particles
// emitted here start at age 0 without being moved in the same step.
void ParticleSystem::Simulate(float dt) {
    // Written as a negated test so that a NaN step is refused too.
    if (!(dt > 0)) return; // frozen at time scale 0

    // Age and move what lives.
    const Transform& tf = transform();
    Vec3 gravity{0, kGravity * gravityModifier, 0};
    // Gravity points down in the world. Local particles are turned with the emitter when drawn, so
    // it is turned back here first.
    if (simulationSpace == SimulationSpace::Local) gravity = tf.rotation().Inverse() * gravity;
    for (size_t i = 0; i < live.size();) {
        Particle& p = live[i];
        p.age += dt;
        if (Reached(p.age, p.lifetime)) {
            // The last particle fills the gap, which is cheap but does not keep the order. `i`
            // stays put so that the moved particle gets its own update in this step.
            p = live.back();
            live.pop_back();
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        const float life = p.age / p.lifetime;
        p.size = p.startSize * SizeAt(life);
        p.color = Tint(p.startColor, ColorAt(life));
        ++i;
    }

    // Then emit for this stretch of the cycle.
    if (emitting) {
        const float length = std::max(kMinDuration, duration);
        // The number of bursts may have changed since Restart; the loop below indexes burstFired
        // by burst.
        if (burstFired.size() != emission.bursts.size()) burstFired.assign(emission.bursts.size(), 0);
        float remaining = dt;
        // Splits the step at cycle ends. With length 1, cycleTime 0.9 and dt 0.3, the first pass
        // covers the last 0.1, and a looping system spends the other 0.2 in the next cycle.
        while (remaining > 0 && emitting) {
            const float step = std::min(remaining, length - cycleTime);
            const float end = cycleTime + step;
            if (emission.enabled && emission.rateOverTime > 0) { // also refuses NaN
                // Carries fractions between frames: at 10 a second and 60 frames a second each
                // adds about 0.167, so one particle comes every sixth frame. The 1e-4 below keeps
                // a rounded sum such as 0.99999 from waiting a frame longer.
                emitCarry += static_cast<double>(emission.rateOverTime) * step;
                const int n = SaturatingInt(std::floor(emitCarry + 1e-4));
                if (n > 0) {
                    // Taken off in full even if Emit finds no room; particles over the limit are
                    // dropped, not made up later.
                    emitCarry -= n;
                    Emit(n);
                }
            }
            // Bursts whose moment passes while emission is off are skipped, not owed.
            for (size_t k = 0; k < emission.bursts.size(); ++k) {
                const ParticleBurst& b = emission.bursts[k];
                // Without a floor, a burst with cycles 0 and interval 0 would never leave the loop
                // below.
                const float interval = std::max(0.001f, b.interval);
                // Fires each repeat due before `end`: time 0, cycles 3 and interval 0.01 fire
                // twice in a first step of 0.015, at 0 and 0.01. A moment exactly at `end` waits
                // for the next step, and one at or past the cycle's length does not fire.
                while ((b.cycles <= 0 || burstFired[k] < b.cycles) && b.time + burstFired[k] * interval < end &&
                       b.time + burstFired[k] * interval < length) {
                    if (emission.enabled) Emit(b.count);
                    ++burstFired[k];
                }
            }
            cycleTime = end;
            remaining -= step;
            if (Reached(cycleTime, length)) {
                if (looping) {
                    cycleTime = 0;
                    std::fill(burstFired.begin(), burstFired.end(), 0);
                } else {
                    // Clearing `emitting` also ends the loop, so the rest of the step emits
                    // nothing.
                    cycleTime = length;
                    emitting = false;
                }
            } else {
                break;
            }
        }
        // The 1e-4 slack can count a particle slightly early and leave the carry just below zero,
        // as 0.99995 - 1 does.
        if (emitCarry < 0) emitCarry = 0;
    }
    if (!emitting && live.empty()) playing = false;
}

// Appends without clearing `out`, so one list can gather several systems.
void ParticleSystem::AppendQuads(std::vector<ParticleQuad>& out) const {
    if (!IsActiveAndEnabled()) return;
    const Transform& tf = transform();
    const bool local = simulationSpace == SimulationSpace::Local;
    // Local particles turn with the emitter about z; world ones keep their own rotation.
    const float spin = local ? tf.eulerAngles().z : 0;
    for (const Particle& p : live)
        out.push_back({local ? tf.TransformPoint(p.position) : p.position, p.size, p.rotation + spin, p.color});
}

} // namespace platform
