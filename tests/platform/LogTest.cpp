/*
 * Checks what the logger sends to each destination, then the random generator's bounds and
 * seeding. The log tests write lines and compare what reached the captures, stderr and a temporary
 * file, because the console level filters stderr alone. Log settings are global, so the stderr
 * test saves the ones it changes and restores them before its checks.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"

using namespace platform;

TEST(Log, CapturesNestAndFormatValuesLikeTheGame) {
    LogCapture outer;
    {
        LogCapture inner;
        Log::Info("StartWave currentWave=", 0, " ratio=", 0.75f, " on=", true);
        EXPECT_TRUE(inner.Has("StartWave currentWave=0 ratio=0.75 on=True"));
    }
    Log::Warning("after");
    // The outer capture also received the line logged while the inner one was active, so nesting
    // hides nothing from it.
    ASSERT_EQ(outer.Lines().size(), 2u);
    EXPECT_EQ(outer.Lines()[1].level, LogLevel::Warning);
}

TEST(Log, TheConsoleLevelKeepsLesserLinesOffStderrButNotOutOfTheFileOrCaptures) {
    const auto file = std::filesystem::temp_directory_path() / ("nr_log_" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(file);
    ASSERT_TRUE(Log::SetFile(file));
    const bool stderrBefore = Log::SetStderr(true);
    const LogLevel levelBefore = Log::SetConsoleLevel(LogLevel::Warning);
    LogCapture log;
    testing::internal::CaptureStderr();
    Log::Info("DamageShield 3");
    Log::Warning("low");
    Log::Error("bad");
    // With the level at Error the next warning misses the console, so stderr ends up with three
    // lines while the file and the capture hold all five.
    Log::SetConsoleLevel(LogLevel::Error);
    Log::Warning("hidden warning");
    Log::SetConsoleLevel(LogLevel::Info);
    Log::Info("shown info");
    const std::string console = testing::internal::GetCapturedStderr();
    Log::SetConsoleLevel(levelBefore);
    Log::SetStderr(stderrBefore);
    Log::SetFile({});

    EXPECT_EQ(console, "[warning] low\n[error] bad\nshown info\n");
    EXPECT_EQ(log.Lines().size(), 5u) << log.Joined();
    std::stringstream written;
    written << std::ifstream(file).rdbuf();
    EXPECT_EQ(written.str(), "DamageShield 3\n[warning] low\n[error] bad\n[warning] hidden warning\nshown info\n");
    std::filesystem::remove(file);
}

TEST(Random, RangesHonourTheirBoundsAndTheSeed) {
    Engine engine; // the generator is the engine's
    Random::Seed(42);
    float a = Random::Range(5.0f, -5.0f);
    // Seeding again replays the same first draw, which lets the two results be compared exactly.
    Random::Seed(42);
    EXPECT_EQ(a, Random::Range(-5.0f, 5.0f)) << "bounds in either order draw the same";
    for (int i = 0; i < 2000; ++i) {
        float f = Random::Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        int n = Random::Range(0, 3);
        ASSERT_GE(n, 0);
        ASSERT_LT(n, 3) << "the upper bound of an int range is exclusive";
    }
    EXPECT_EQ(Random::Range(4, 4), 4);
}
