/*
 * Drives the input state through queued device events and checks what the static Input calls
 * report frame by frame. A test queues key, mouse, pad or touch events, runs Frame so they take
 * effect, and then compares the held, down and up state or the list of touches. Events queued
 * before one Frame are handled together, yet a key or touch that is pressed and released at once
 * shows its changes over successive frames. Edges and TouchView gather the values into comparable,
 * printable records, so a mismatch shows the whole state. The last test covers reads with no input
 * system present.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "platform/Log.h"

using namespace platform;
using input_testing::InputTest;

namespace {

struct Edges {
    bool held, down, up;
    bool operator==(const Edges&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Edges& e) {
    return os << "{held " << e.held << ", down " << e.down << ", up " << e.up << "}";
}
Edges KeyEdges(KeyCode k) { return {Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k)}; }

using KeyStateTest = InputTest;

TEST_F(KeyStateTest, DownHeldAndUpFollowTheFramesAfterTheEvents) {
    input.QueueKey(KeyCode::Escape, true);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape)) << "a fed event waits for the next frame";
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{true, true, false}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back)) << "the back button is Escape";
    EXPECT_TRUE(Input::anyKeyDown());
    input.QueueKey(KeyCode::Escape, true); // key repeat of a held key
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{true, false, false}));
    EXPECT_TRUE(Input::anyKey());
    EXPECT_FALSE(Input::anyKeyDown());
    input.QueueKey(KeyCode::Escape, false);
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Escape), (Edges{false, false, false}));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(KeyStateTest, APressAndReleaseWithinOneFrameShowAsDownThenUp) {
    // A key takes one edge per frame and the rest wait in order, so these four events need four
    // frames: down, up, down, up. Without this a tap shorter than a frame would never be seen.
    input.QueueKey(KeyCode::Return, true);
    input.QueueKey(KeyCode::Return, false);
    input.QueueKey(KeyCode::Return, true);
    input.QueueKey(KeyCode::Return, false);
    input.QueueKey(KeyCode::F1, true);
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Return), (Edges{true, true, false}));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::F1)) << "other keys are not held back";
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Return), (Edges{false, false, true}));
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Return), (Edges{true, true, false})) << "the second tap is not lost";
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::Return), (Edges{false, false, true}));
}

TEST_F(KeyStateTest, PadButtonsOfAnyPadAreJoystickButtons) {
    // The joystick button code is held while at least one pad holds it, so it goes up only when
    // the last holder lets go or leaves.
    input.QueueJoystickButton(0, 1, true);
    input.QueueJoystickButton(1, 1, true);
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::JoystickButton1), (Edges{true, true, false}));
    input.QueueJoystickButton(0, 1, false);
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::JoystickButton1), (Edges{true, false, false})) << "pad 1 still holds it";
    // No release event comes from pad 1; the new device list alone ends its hold and produces the
    // up edge.
    input.SetJoysticks({"Pad A", ""}); // pad 1 left
    Frame();
    EXPECT_EQ(KeyEdges(KeyCode::JoystickButton1), (Edges{false, false, true}));
    EXPECT_EQ(Input::GetJoystickNames(), (std::vector<std::string>{"Pad A", ""}));
    input.QueueKey(KeyCode::JoystickButton0, true); // a key code of a pad button means pad 0
    Frame();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
}

TEST_F(KeyStateTest, MouseButtonsArePositionedBottomLeftAndMovesGiveADelta) {
    input.QueueMouseMove(100, 50);
    Frame();
    EXPECT_EQ(Input::mousePosition(), Vec3(100, 50, 0));
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "the first position known is no movement";
    // The two moves add up: x goes 100 to 110 to 130, giving 30, and y goes 50 to 40 to 45, giving
    // -5, which at 0.1 a pixel is -0.5.
    input.QueueMouseMove(110, 40);
    input.QueueMouseMove(130, 45);
    input.QueueMouseButton(0, true);
    Frame();
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), 3.0f) << "30 pixels at 0.1 a pixel";
    EXPECT_FLOAT_EQ(Input::GetAxisRaw("Mouse Y"), -0.5f);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKey(KeyCode::Mouse0));
    EXPECT_TRUE(Input::GetButtonDown("Fire1"));
    Frame();
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0.0f) << "no movement this frame";
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

struct TouchView {
    int fingerId;
    Vec2 position, delta;
    TouchPhase phase;
    bool operator==(const TouchView&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TouchView& t) {
    return os << "{finger " << t.fingerId << " at " << Str(t.position) << " moved " << Str(t.delta) << " "
              << TouchPhaseName(t.phase) << "}";
}
std::vector<TouchView> Touches() {
    std::vector<TouchView> out;
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        out.push_back({t.fingerId, t.position, t.deltaPosition, t.phase});
    }
    return out;
}

using TouchTest = InputTest;

TEST_F(TouchTest, TouchesGoThroughTheirPhasesWithSmallFingerIds) {
    using P = TouchPhase;
    // The ids fed in may be large or negative; the game sees the lowest free small number instead,
    // so 9001 becomes finger 0 and -4 becomes finger 1.
    input.QueueTouch(9001, 10, 20, P::Began);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {10, 20}, {0, 0}, P::Began}}));
    input.QueueTouch(9001, 15, 20, P::Moved);
    input.QueueTouch(9001, 18, 22, P::Moved);
    input.QueueTouch(-4, 300, 200, P::Began);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {18, 22}, {8, 2}, P::Moved}, {1, {300, 200}, {0, 0}, P::Began}}))
        << "moves within a frame add up";
    Frame();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {18, 22}, {0, 0}, P::Stationary}, {1, {300, 200}, {0, 0}, P::Stationary}}));
    input.QueueTouch(9001, 20, 22, P::Ended);
    input.QueueTouch(-4, 300, 200, P::Canceled);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {20, 22}, {2, 0}, P::Ended}, {1, {300, 200}, {0, 0}, P::Canceled}}));
    input.QueueTouch(77, 5, 5, P::Began);
    Frame();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {5, 5}, {0, 0}, P::Began}})) << "ended touches last one frame";
}

TEST_F(TouchTest, ATapWithinOneFrameIsSeenBeganThenEnded) {
    using P = TouchPhase;
    input.QueueTouch(1, 10, 10, P::Began);
    input.QueueTouch(1, 12, 10, P::Moved);
    input.QueueTouch(1, 12, 10, P::Ended);
    Frame();
    // The move is folded into the position, giving x 12 with no delta, and the end is held for the
    // next frame so that Began is seen.
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {12, 10}, {0, 0}, P::Began}}));
    Frame();
    EXPECT_EQ(Touches(), (std::vector<TouchView>{{0, {12, 10}, {0, 0}, P::Ended}}));
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
    input.QueueTouch(5, 1, 1, P::Moved); // a finger never seen to begin
    Frame();
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(TouchTest, LiveTouchesAreCappedAndFreedFingerIdsComeBack) {
    using P = TouchPhase;
    // Fingers that never lift, fifty new ones a frame: the live set stays at the cap, and cheap.
    int64_t next = 0;
    // 20000 touches begin in total and none ends, so those past the cap must be dropped while the
    // first ones keep their ids.
    for (int frame = 0; frame < 400; ++frame) {
        for (int i = 0; i < 50; ++i) input.QueueTouch(next++, 1, 1, P::Began);
        Frame();
    }
    ASSERT_EQ(Input::touchCount(), static_cast<int>(InputState::kMaxTouches));
    for (int i = 0; i < Input::touchCount(); ++i) EXPECT_EQ(Input::GetTouch(i).fingerId, i);
    input.QueueTouch(3, 1, 1, P::Ended); // the fourth finger down lifts
    // The first frame reports the touch as Ended and the second removes it, which frees its id.
    Frame();
    Frame();
    input.QueueTouch(next++, 2, 2, P::Began);
    Frame();
    ASSERT_EQ(Input::touchCount(), static_cast<int>(InputState::kMaxTouches));
    // New touches join the end of the list, so index and finger id no longer agree once an id is
    // reused.
    EXPECT_EQ(Input::GetTouch(Input::touchCount() - 1).fingerId, 3) << "the lowest free id";
}

TEST_F(TouchTest, DevicesAndAccelerometerHoldTheirLastValue) {
    EXPECT_FALSE(Input::touchSupported());
    input.SetDevices(true, false);
    input.SetAcceleration({0.1f, -0.2f, -0.97f});
    // A second frame without new values shows that this state persists, unlike the per-frame
    // deltas.
    Frame();
    Frame();
    EXPECT_TRUE(Input::touchSupported());
    EXPECT_FALSE(Input::mousePresent());
    EXPECT_EQ(Input::acceleration(), Vec3(0.1f, -0.2f, -0.97f));
}

TEST(InputWithoutSystem, ReadsAsNothing) {
    // Input reads go through the current system, so this test needs those of earlier fixtures to
    // be gone.
    ASSERT_EQ(InputSystem::Current(), nullptr);
    EXPECT_FALSE(Input::GetKey(KeyCode::A));
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_FALSE(Input::GetButtonDown("Fire1"));
    EXPECT_EQ(Input::touchCount(), 0);
}

} // namespace
