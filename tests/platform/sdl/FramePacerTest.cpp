// Frame times and pacing on a scripted clock.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/FramePacer.h"

using namespace platform;

namespace {

class FramePacerTest : public ::testing::Test {
protected:
    double now = 100;
    std::vector<double> sleeps;
    FramePacer pacer{[this] { return now; }, [this](double s) {
                         sleeps.push_back(s);
                         now += s;
                     }};
};

TEST_F(FramePacerTest, DeltaIsTheRealTimeBetweenCalls) {
    EXPECT_FLOAT_EQ(pacer.Delta(), 1.0f / 60.0f) << "no previous frame";
    now += 0.05;
    EXPECT_NEAR(pacer.Delta(), 0.05f, 1e-6f);
    now -= 1; // a clock that steps back must not give a negative frame
    EXPECT_EQ(pacer.Delta(), 0.0f);
}

TEST_F(FramePacerTest, PaceWaitsOutTheRestOfEachPeriod) {
    pacer.Pace(50); // starts the schedule
    for (int i = 0; i < 3; ++i) {
        now += 0.005; // 5 ms of work in a 20 ms frame
        pacer.Pace(50);
    }
    ASSERT_EQ(sleeps.size(), 3u);
    for (double s : sleeps) EXPECT_NEAR(s, 0.015, 1e-9);
}

TEST_F(FramePacerTest, AnOverrunStartsANewScheduleInsteadOfRushing) {
    pacer.Pace(50);
    now += 0.1; // a 100 ms hitch
    pacer.Pace(50);
    EXPECT_TRUE(sleeps.empty());
    now += 0.005;
    pacer.Pace(50);
    ASSERT_EQ(sleeps.size(), 1u);
    EXPECT_NEAR(sleeps[0], 0.015, 1e-9) << "the next frame is paced as usual, not skipped to catch up";
}

TEST_F(FramePacerTest, NoTargetMeansNoWaiting) {
    for (int fps : {-1, 0}) {
        pacer.Pace(fps);
        now += 0.001;
        pacer.Pace(fps);
    }
    EXPECT_TRUE(sleeps.empty());
}

} // namespace
