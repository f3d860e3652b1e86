#pragma once
// Sends decorative props across the background: after a random wait it makes one from backgroundProp at
// one side (facing and moving toward the other), sets its 2D body moving at a random speed, starts the
// next wait, and removes the prop once it is half a unit past the far side. Its draws come from a
// generator of its own, seeded from the time of day (millisecondsOfDay, replaceable by tests): the
// engine's generator stays as --seed left it, so the play of a level repeats.
#include <cstdint>
#include <functional>

#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/TemplateRef.h"

class BackgroundPropSpawner : public platform::Component {
    NR_COMPONENT(BackgroundPropSpawner, platform::Component)
public:
    platform::TemplateRef backgroundProp;
    float leftSpawnPosX = 0;
    float rightSpawnPosX = 0;
    float minSpawnPosY = 0;
    float maxSpawnPosY = 0;
    float minTimeBetweenSpawns = 0;
    float maxTimeBetweenSpawns = 0;
    float minSpeed = 0;
    float maxSpeed = 0;

    // The millisecond part of the current time of day (0..999).
    std::function<int()> millisecondsOfDay = SystemMillisecondsOfDay;
    static int SystemMillisecondsOfDay();

    void Start() override;

private:
    platform::Sequence SpawnSequence();
    float Range(float a, float b);
    uint64_t Next();

    uint64_t state = 0;
    bool warned = false;
};
