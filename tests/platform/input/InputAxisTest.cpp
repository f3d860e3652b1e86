#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/Log.h"

using namespace platform;
using input_testing::InputTest;

namespace {

using AxisTest = InputTest;

// Keys to press (+) or release (-) before a run of frames, and the axis after the last of them.
struct AxisStep {
    std::vector<std::pair<KeyCode, bool>> keys;
    int frames;
    float smoothed;
    float raw;
};

// "Horizontal" with the default sensitivity 3 and gravity 3 and snap, at 0.02 s a frame: 0.06 a frame.
TEST_F(AxisTest, KeysRampAtSensitivityFallBackAtGravityAndSnapWhenReversing) {
    const KeyCode L = KeyCode::LeftArrow, R = KeyCode::RightArrow;
    const std::vector<AxisStep> steps = {
        {{{R, true}}, 1, 0.06f, 1},    // the press counts in its own frame
        {{}, 4, 0.30f, 1},
        {{}, 12, 1.00f, 1},            // 1.02 is held at 1
        {{{R, false}}, 1, 0.94f, 0},   // gravity
        {{}, 5, 0.64f, 0},
        {{{L, true}}, 1, -0.06f, -1},  // snap: from 0.64 straight to 0, then the ramp
        {{}, 4, -0.30f, -1},
        {{{R, true}}, 1, -0.24f, 0},   // both held: no direction, gravity
        {{{L, false}}, 1, 0.06f, 1},   // right alone again: snap and ramp
        {{{R, false}}, 1, 0.00f, 0},
        {{{KeyCode::D, true}}, 2, 0.12f, 1}, // the other pair of keys
        {{{KeyCode::D, false}}, 3, 0.00f, 0},
    };
    int frame = 0;
    for (const auto& s : steps) {
        for (auto [key, down] : s.keys) input.QueueKey(key, down);
        for (int i = 0; i < s.frames; ++i) Frame();
        frame += s.frames;
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.smoothed, 1e-5f) << "after frame " << frame;
        EXPECT_EQ(Input::GetAxisRaw("Horizontal"), s.raw) << "after frame " << frame;
    }
}

TEST_F(AxisTest, AxesMoveOnRealTimeWhileTheGameClockIsPaused) {
    Time::SetTimeScale(0);
    input.QueueKey(KeyCode::W, true);
    Frame();
    Frame();
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.12f, 1e-5f);
    Frame(0.05f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 0.27f, 1e-5f) << "the step follows the frame's own length";
}

struct StickCase {
    float value;
    float smoothed;
    float raw;
};

TEST_F(AxisTest, SticksHaveADeadZoneAndTheLargerOfKeysAndSticksWins) {
    const std::vector<StickCase> cases = {
        {0.1f, 0, 0},         // resting drift of a stick
        {-0.18f, 0, 0},
        {0.595f, 0.5f, 0.595f}, // past the 0.19 dead zone, rescaled to 0..1
        {-1, -1, -1},
        {2, 1, 1},            // out-of-range feed is clamped
    };
    for (const auto& c : cases) {
        input.SetJoystickAxis(1, 0, c.value); // any pad drives the axis
        Frame();
        EXPECT_NEAR(Input::GetAxis("Horizontal"), c.smoothed, 1e-5f) << "stick at " << c.value;
        EXPECT_NEAR(Input::GetAxisRaw("Horizontal"), c.raw, 1e-5f) << "stick at " << c.value;
    }
    input.SetJoystickAxis(1, 0, 0.595f);
    input.QueueKey(KeyCode::LeftArrow, true);
    Frame();
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.5f, 1e-5f) << "the stick (0.5) is larger than the key ramp (-0.06)";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f) << "the key's -1 is larger than the stick's 0.595";
    input.SetJoystickAxis(0, 7, 1); // d-pad up
    Frame();
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
}

TEST_F(AxisTest, NamedButtonsCombineTheirKeys) {
    input.QueueKey(KeyCode::LeftControl, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    input.QueueJoystickButton(0, 0, true);
    Frame();
    EXPECT_TRUE(Input::GetButton("Fire1"));
    EXPECT_FALSE(Input::GetButtonDown("Fire1")) << "already held by another of its keys";
    input.QueueKey(KeyCode::LeftControl, false);
    Frame();
    EXPECT_FALSE(Input::GetButtonUp("Fire1")) << "still held by the pad";
    input.QueueJoystickButton(0, 0, false);
    Frame();
    EXPECT_TRUE(Input::GetButtonUp("Fire1"));
    EXPECT_FALSE(Input::GetButton("Fire1"));

    input.QueueKey(KeyCode::Escape, true);
    Frame();
    EXPECT_FALSE(Input::GetButtonDown("BButton")) << "BButton is the pad's B alone";
    EXPECT_TRUE(Input::GetButtonDown("Cancel"));
    input.QueueJoystickButton(0, 1, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("BButton"));
    input.QueueKey(KeyCode::KeypadEnter, true);
    Frame();
    EXPECT_TRUE(Input::GetButtonDown("Submit"));
}

TEST_F(AxisTest, UnknownNamesReadAsNothingAndAreLoggedOnce) {
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizonta1"), 0.0f);
    EXPECT_EQ(Input::GetAxisRaw("Horizonta1"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_EQ(log.Count("\"Horizonta1\" is not set up"), 1);
    EXPECT_EQ(log.Count("\"Jump\" is not set up"), 1);
}

} // namespace
