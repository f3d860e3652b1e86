#pragma once
// Plays the level scene from an input replay exactly as the executable's headless loop does, and
// watches it frame by frame: enemies that appeared and went, the score, the ship's health, the waves
// started and when the end screens were up. One run per object; the preferences live in dataDir.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace level_test {

struct Sample {
    float time = 0;
    int wave = 0;      // the controller's currentWave
    int enemies = 0;   // enemy bodies alive (ZAREnemy), parts not counted
    int score = 0;
    float health = 0;  // the ship's; -1 once it is gone
};

struct RunResult {
    int frames = 0;
    int enemiesSeen = 0;   // distinct enemies that were ever alive
    int enemiesGone = 0;   // of those, how many were destroyed
    int finalScore = 0;
    int maxScore = 0;
    float minHealth = 100;
    int defeatScreenFrame = -1;   // first frame each screen was active
    int gameOverScreenFrame = -1;
    int victoryScreenFrame = -1;
    int bossScreenFrame = -1;
    bool shipGone = false;
    std::vector<Sample> samples;  // one a second of game time
    std::string Trace() const;    // the samples as text, for failure messages
};

struct RunOptions {
    std::filesystem::path replay;
    std::filesystem::path dataDir;
    int level = 1;
    int frames = 3600;
    uint64_t seed = 7;
    // Called after every frame, to look at the scene as it plays.
    std::function<void(int frame)> afterFrame;
};

RunResult PlayLevel(const RunOptions& options, platform::LogCapture& log);

} // namespace level_test
