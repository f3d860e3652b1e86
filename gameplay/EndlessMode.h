#pragma once
// Endless-mode settings of a level and its repeat counter. A plain record held by the game controller.
#include <string>

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct EndlessMode {
    bool repeatAfterEnd = false;          // after the last wave, repeat instead of winning
    bool winFirst = false;                // the repeats open only once the last wave has been won
    int repeatLimit = 999;                // repeats after which the level is won
    int repeatFromWave = 2;               // 0-based wave a repeat starts at
    int spawnIncrease = 3;                // extra spawns per entry for each repeat already made
    std::string waveMessagePrefix = "WAVE "; // banner prefix during repeats
    int repeatCount = 0;                  // repeats made so far

    static void Reflect(platform::RecordBuilder<EndlessMode>& b);
};

} // namespace ZAR::Types
