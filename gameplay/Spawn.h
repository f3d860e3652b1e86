#pragma once
// One spawn entry of a wave: what it spawns, how many and how often. Times in game seconds. A plain
// record held by value in its wave; the counters are the wave's running state and change as it plays.
#include "platform/TemplateRef.h"

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct Spawn {
    platform::TemplateRef spawnObject;       // what this entry spawns; unset spawns nothing
    int count = 1;                           // how many; grows with each endless repeat
    int countTemp = 0;                       // still to spawn in the current run
    float spawnRate = 0;                     // interval between two spawns
    float spawnDelay = 0;                    // wait before this entry starts (waves in sequence)
    float spawnRateCount = 0;                // time gathered towards the next spawn
    bool shouldUseFixedSpawnPosition = false; // keep the position the template gives
    bool spawnInside = false;                // inside the ship's movement area, not around the spawn area

    static void Reflect(platform::RecordBuilder<Spawn>& b);
};

} // namespace ZAR::Types
