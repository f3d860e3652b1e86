/*
 * Runs the spawning as a chain of sequences: each waits, makes one prop, starts its successor and
 * then stays with its own prop until that is gone. Several props can therefore be under way at
 * once. Sides, heights, speeds and waits are all drawn from the one private state that Start
 * seeds.
 */
#include "scenery/BackgroundPropSpawner.h"

#include <chrono>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody2D.h"

using platform::Engine;
using platform::GameObject;
using platform::Vec3;

void BackgroundPropSpawner::Reflect(platform::TypeBuilder<BackgroundPropSpawner>& b) {
    b.Field<&BackgroundPropSpawner::backgroundProp>()
        .Field<&BackgroundPropSpawner::leftSpawnPosX>()
        .Field<&BackgroundPropSpawner::rightSpawnPosX>()
        .Field<&BackgroundPropSpawner::minSpawnPosY>()
        .Field<&BackgroundPropSpawner::maxSpawnPosY>()
        .Field<&BackgroundPropSpawner::minTimeBetweenSpawns>()
        .Field<&BackgroundPropSpawner::maxTimeBetweenSpawns>()
        .Field<&BackgroundPropSpawner::minSpeed>()
        .Field<&BackgroundPropSpawner::maxSpeed>();
}

int BackgroundPropSpawner::SystemMillisecondsOfDay() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The remainder keeps the value in 0..999, so there are at most 1000 different seeds.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count() % 1000);
}

uint64_t BackgroundPropSpawner::Next() {
    // splitmix64: small, and every seed (0 included) gives a full-period stream.
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

float BackgroundPropSpawner::Range(float a, float b) {
    // The top 24 bits are kept because a float holds them exactly. A draw of one half between 2
    // and 6 gives 4.
    const float u = static_cast<float>(Next() >> 40) / static_cast<float>(1u << 24); // [0, 1)
    return a + (b - a) * u;
}

void BackgroundPropSpawner::Start() {
    // Must come before the sequence starts, as its first act is to draw a wait. An empty function
    // seeds with 0.
    state = static_cast<uint64_t>(millisecondsOfDay ? millisecondsOfDay() : 0);
    StartSequence(SpawnSequence());
}

platform::Sequence BackgroundPropSpawner::SpawnSequence() {
    co_await platform::WaitSeconds(Range(minTimeBetweenSpawns, maxTimeBetweenSpawns));
    const bool left = (Next() & 1) == 0; // facing and moving left
    const platform::Template* t = backgroundProp.Get();
    if (!t) {
        if (!warned) platform::Log::Warning("BackgroundPropSpawner ", gameObject().name, ": no backgroundProp to spawn");
        warned = true;
        // Returning here starts no successor, so the spawning ends; a failed Instantiate below
        // ends it in the same way.
        co_return;
    }
    // A prop moving left enters at the right side and the reverse; the depth is the spawner's own.
    const Vec3 at{left ? rightSpawnPosX : leftSpawnPosX, Range(minSpawnPosY, maxSpawnPosY), transform().position().z};
    GameObject* prop = Engine::Current().Instantiate(*t, at, platform::Quat{});
    if (!prop) co_return;
    if (!left) {
        Vec3 s = prop->transform().localScale();
        s.x = -s.x; // the art faces left
        prop->transform().SetLocalScale(s);
    }
    const float speed = Range(minSpeed, maxSpeed);
    if (auto* body = prop->GetComponent<platform::Rigidbody2D>()) body->SetVelocity({left ? -speed : speed, 0});

    // Started before the loop below, so the next wait does not depend on how long this prop takes
    // to cross.
    StartSequence(SpawnSequence());
    const platform::ObjectRef followed(prop);
    // The reference is asked anew every frame because something else may destroy the prop
    // meanwhile; the loop then simply ends.
    while (GameObject* p = followed.Get()) {
        const float x = p->transform().position().x;
        // With leftSpawnPosX at -10, a prop moving left is removed once its x is below -10.5.
        if ((left && x < leftSpawnPosX - 0.5f) || (!left && x > rightSpawnPosX + 0.5f)) {
            Engine::Current().Destroy(p);
            co_return;
        }
        co_await platform::NextFrame{};
    }
}
