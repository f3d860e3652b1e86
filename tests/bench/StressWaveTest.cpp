// The gameplay stress wave allocates nothing once warm: after its warm-up and the lay-by, every frame
// (deaths and new enemies, hits, effects and their sounds, the head count kept) runs without a single
// heap allocation.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "StressWave.h"

namespace {

TEST(StressWaveTest, NoFrameAfterTheWarmUpAllocates) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer the pools and coroutine frames take their memory from the heap";
#endif
    constexpr int kWarmUp = 300, kCounted = 240;
    StressWave wave(NR_BUILT_ASSETS, 300, false);
    for (int i = 0; i < kWarmUp; ++i) wave.Frame();
    wave.LayBy();
    const int diedBefore = wave.Died();
    std::vector<long> perFrame(kCounted, 0);
    for (int i = 0; i < kCounted; ++i) {
        testing_support::StartCountingAllocations();
        wave.Frame();
        perFrame[static_cast<size_t>(i)] = testing_support::StopCountingAllocations();
    }
    EXPECT_GT(wave.Died(), diedBefore) << "enemies died and were replaced while counted";
    const StressWave::Counts c = wave.Census();
    EXPECT_GE(c.enemies, 250);
    EXPECT_GE(c.shots, 500) << "a crowded field";
    std::string frames;
    for (int i = 0; i < kCounted; ++i)
        if (perFrame[static_cast<size_t>(i)] != 0)
            frames += " frame " + std::to_string(i) + ": " + std::to_string(perFrame[static_cast<size_t>(i)]);
    EXPECT_TRUE(frames.empty()) << "allocations after the warm-up:" << frames;
}

} // namespace
