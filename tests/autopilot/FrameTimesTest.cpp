#include <gtest/gtest.h>

#include "tools/autopilot/FrameTimes.h"

namespace {

TEST(FrameTimesTest, MeanPercentileAndMaxOfTheFrames) {
    autopilot::FrameTimes t;
    EXPECT_EQ(t.Format(), "frame time ms: frames=0 mean=0.000 p99=0.000 max=0.000");
    // 99 frames of 1 ms and one slow frame: the slow one is the max but not the 99th percentile.
    for (int i = 0; i < 99; ++i) t.Add(0.001);
    t.Add(0.050);
    EXPECT_EQ(t.Count(), 100);
    EXPECT_NEAR(t.MeanMs(), 1.49, 1e-9);
    EXPECT_NEAR(t.PercentileMs(0.99), 1.01, 0.011);
    EXPECT_NEAR(t.PercentileMs(1.0), 50, 1e-9);
    EXPECT_NEAR(t.MaxMs(), 50, 1e-9);
    EXPECT_EQ(t.Format(), "frame time ms: frames=100 mean=1.490 p99=1.010 max=50.000");
}

TEST(FrameTimesTest, AFrameBeyondTheBinsStillCountsInFull) {
    autopilot::FrameTimes t;
    t.Add(2.0); // a two-second frame, a scene load on a slow machine
    t.Add(-1);  // a clock step back counts as nothing
    EXPECT_NEAR(t.MaxMs(), 2000, 1e-9);
    EXPECT_NEAR(t.PercentileMs(0.99), 2000, 1e-9);
    EXPECT_NEAR(t.MeanMs(), 1000, 1e-9);
}

} // namespace
