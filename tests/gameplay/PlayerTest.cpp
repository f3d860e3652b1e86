// The player ship's steering: the area from the screen, every control scheme clamped to it, the
// choice between mouse and axes, following a point, roll and the magnet.
#include <cmath>
#include <functional>
#include <map>

#include "PlayerTestFixture.h"

using namespace platform;
using namespace player_test;
using ZAR::ZARPlayer;

namespace {

// Brings the z angle from 0..360 to a signed one, so that a roll to the right reads as negative:
// 345 becomes -15, while 15 stays as it is.
float Roll(const ZARPlayer* p) {
    float z = p->transform().eulerAngles().z;
    return z > 180 ? z - 360 : z;
}

// An on-screen joystick whose axes hold whatever a test puts in the map. An axis that was not set
// reads 0, as if the stick were at rest on it.
class FixedJoystick : public platform::VirtualJoystick {
public:
    // The transparent comparator lets find take the string_view directly, without building a
    // std::string for each lookup.
    std::map<std::string, float, std::less<>> axes;
    float GetAxis(std::string_view name) const override {
        auto it = axes.find(name);
        return it == axes.end() ? 0.0f : it->second;
    }
};

} // namespace

// The Rect is used as two corners: x and y are the lower left one, width and height the upper
// right one, not a size. The camera sees -5 to 5 in height, and the band at the top takes 2.5 of
// these 10 units.
TEST_F(PlayerTest, TheAreaIsTheVisibleWorldLessTheTopBandAndFollowsAResize) {
    ZARPlayer* p = MakeShip();
    EXPECT_NEAR(p->moveArea.x, -kHalfWidth, 1e-4f);
    EXPECT_NEAR(p->moveArea.y, -5, 1e-4f);
    EXPECT_NEAR(p->moveArea.width, kHalfWidth, 1e-4f);
    EXPECT_NEAR(p->moveArea.height, 2.5f, 1e-4f);

    Screen::SetSize(500, 1000);
    EXPECT_NEAR(p->moveArea.width, kHalfWidth, 1e-4f) << "only the next frame sees the new size";
    Frames(1);
    // At 500 x 1000 the aspect is 0.5, so half the width is 5 * 0.5 = 2.5 units. The height does
    // not depend on the aspect and stays as it was.
    EXPECT_NEAR(p->moveArea.x, -2.5f, 1e-4f);
    EXPECT_NEAR(p->moveArea.width, 2.5f, 1e-4f);
    EXPECT_NEAR(p->moveArea.height, 2.5f, 1e-4f);
}

TEST_F(PlayerTest, WithoutACameraTheAreaStaysAndIsComputedOnceOneIsEnabled) {
    GameObject* cam = engine.Find("Main Camera");
    // Has to happen before the ship is made, because the area is already worked out by the time
    // MakeShip returns when a camera is there.
    cam->SetActive(false);
    ZARPlayer* p = MakeShip();
    EXPECT_EQ(p->moveArea, (Rect{-9, -5, 9, 5}));
    Frames(2);
    // The ship keeps trying on later frames. While there is no camera it leaves the initial
    // corners untouched, so it still has an area to move in.
    EXPECT_EQ(p->moveArea, (Rect{-9, -5, 9, 5}));
    cam->SetActive(true);
    Frames(1);
    EXPECT_NEAR(p->moveArea.width, kHalfWidth, 1e-4f);
}

// One row of the table of control schemes: how to set up the ship, what input to feed it, and
// where and in what state it has to end.
struct Scheme {
    const char* name;
    bool mobile;
    bool tilt; // set in the scene, before the first frame
    // Called once, after the first frame. What it sets is not released, so the input stays held
    // for the rest of the run.
    std::function<void(InputSystem&, ZARPlayer&, FixedJoystick&)> feed;
    Vec2 corner;    // where the ship ends, clamped
    float roll;     // its z rotation there, -180..180
    // The two flags expected at the end. Both are false for touch, tilt and the on-screen
    // joystick, which count as neither source.
    bool gamepad, mouse;
};

class SchemeTest : public PlayerTest, public ::testing::WithParamInterface<Scheme> {};

TEST_P(SchemeTest, DrivesTheShipIntoACornerOfTheArea) {
    const Scheme& c = GetParam();
    ZARPlayer* p = MakeShip({}, false);
    p->platform = c.mobile ? "mobile" : "desktop";
    p->tiltControls = c.tilt;
    FixedJoystick& joystick = platform::VirtualJoystick::Install<FixedJoystick>();
    // The pointer rests at the centre (over the ship) first: its first known position is no movement.
    input.QueueMouseMove(640, 360);
    Frames(1);
    c.feed(input, *p, joystick);
    // Long enough for the ship to reach the edge and go on pushing against it, so the clamp is
    // tested and not just the direction.
    Frames(300);
    const Vec3 at = p->transform().position();
    // A followed point above the area is approached along a flattening angle: x closes in slowly.
    EXPECT_NEAR(at.x, c.corner.x, 0.01f);
    EXPECT_NEAR(at.y, c.corner.y, 1e-4f);
    // When following a point the roll is three times the x distance still left, so the 0.01
    // allowed in x becomes 0.03 degrees here.
    EXPECT_NEAR(Roll(p), c.roll, 0.03f);
    EXPECT_EQ(p->gamepadControls, c.gamepad);
    EXPECT_EQ(p->mouseControls, c.mouse);
}

// The name field becomes part of the test's name, so it must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(
    Player, SchemeTest,
    ::testing::Values(
        Scheme{"ArrowKeysRightAndUp", false, false,
               [](InputSystem& in, ZARPlayer&, FixedJoystick&) {
                   in.QueueKey(KeyCode::RightArrow, true);
                   in.QueueKey(KeyCode::UpArrow, true);
               },
               {kHalfWidth, 2.5f}, -15, true, false},
        Scheme{"GamepadStickDownLeft", false, false,
               [](InputSystem& in, ZARPlayer&, FixedJoystick&) {
                   // The pad is announced before its axes are set. An axis 1 value of -1 means
                   // down here, as the expected corner shows.
                   in.SetJoysticks({"Pad"});
                   in.SetJoystickAxis(0, 0, -1);
                   in.SetJoystickAxis(0, 1, -1);
               },
               {-kHalfWidth, -5}, 15, true, false},
        Scheme{"MouseAtTheTopRightPixel", false, false,
               [](InputSystem& in, ZARPlayer&, FixedJoystick&) { in.QueueMouseMove(1280, 720); },
               {kHalfWidth, 2.5f}, 0, false, true},
        Scheme{"TouchAtTheTopLeftPixel", true, false,
               [](InputSystem& in, ZARPlayer&, FixedJoystick&) { in.QueueTouch(7, 0, 720, TouchPhase::Began); },
               {-kHalfWidth, 2.5f}, 0, false, false},
        // The neutral offset (0, 0.45) is added: this reading steers right and down at full.
        Scheme{"TiltRightAndDown", true, true,
               [](InputSystem& in, ZARPlayer&, FixedJoystick&) {
                   // With the offset, y is -1.45 + 0.45 = -1 and x is 1 + 0 = 1, which is full
                   // deflection on both axes.
                   in.SetAcceleration({1, -1.45f, -1});
               },
               {kHalfWidth, -5}, -15, false, false},
        // Its roll reads the pad's last x, which is 0 here.
        Scheme{"OnScreenJoystickLeftAndUp", false, false,
               [](InputSystem&, ZARPlayer& p, FixedJoystick& j) {
                   p.etcJoystickControls = true;
                   j.axes = {{"Horizontal", -1}, {"Vertical", 1}};
               },
               {-kHalfWidth, 2.5f}, 0, false, false},
        Scheme{"TiltIsIgnoredOnTheDesktop", false, true,
               [](InputSystem& in, ZARPlayer&, FixedJoystick&) {
                   // The same reading would send the ship to the right edge on a mobile. The
                   // pointer is put at the lower left, so the corner reached tells which of the
                   // two was followed.
                   in.SetAcceleration({1, -1.45f, -1});
                   in.QueueMouseMove(0, 0);
               },
               {-kHalfWidth, -5}, 0, false, true}),
    [](const ::testing::TestParamInfo<Scheme>& info) { return std::string(info.param.name); });

TEST_F(PlayerTest, TheMouseWinsOverAHeldStickAndTheLastSourceStaysWhenBothRest) {
    ZARPlayer* p = MakeShip({}, false);
    input.QueueMouseMove(640, 360);
    Frames(1);
    input.QueueKey(KeyCode::RightArrow, true);
    // Both sources act in the same frame: the key is down and the pointer travels 260 pixels. This
    // is the one case where an order between them has to be decided.
    input.QueueMouseMove(900, 360);
    Frames(1);
    EXPECT_TRUE(p->mouseControls);
    EXPECT_FALSE(p->gamepadControls);
    Frames(5); // the mouse rests, the key is still held
    EXPECT_TRUE(p->gamepadControls);
    EXPECT_FALSE(p->mouseControls);
    input.QueueKey(KeyCode::RightArrow, false);
    Frames(60); // the axis falls back to 0: nothing moves, the flags stay
    EXPECT_TRUE(p->gamepadControls);
    EXPECT_FALSE(p->mouseControls);
}

// At speed 4 the threshold is 4 * 4 / 60, about 0.267. A distance of 0.05 is below it and gives
// 0.05 * 8 / 60, about 0.0067. A distance of 1 is above it and gives 4 / 60, about 0.067.
TEST_F(PlayerTest, ANearPointIsApproachedByInterpolationAndAFarOneByAFixedStep) {
    struct Case {
        const char* name;
        float shipZ;
        float targetX;
        float expectX; // after one 1/60 s frame at speed 4 (threshold 4 * 4 / 60)
    } cases[] = {
        {"0.05 away: lerp by 8/60", 0, 0.05f, 0.05f * 8.0f / 60.0f},
        {"1 away: a 4/60 step", 0, 1, 4.0f / 60.0f},
        {"0.05 away but 1 off in z: the step overshoots", 1, 0.05f, 4.0f / 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZARPlayer* p = MakeShip({0, 0, c.shipZ});
        // The target's z is 0 in every case. With the ship at z 1 the distance is just over 1, so
        // the fixed step is taken and x ends 0.017 past the target.
        p->targetPosition = {c.targetX, 0, 0};
        Frames(1, 1.0f / 60.0f);
        const float x = p->transform().position().x;
        EXPECT_NEAR(x, c.expectX, 1e-5f);
        EXPECT_FLOAT_EQ(p->transform().position().z, c.shipZ) << "z stays";
        // The roll follows the distance left after the move: -2.8 degrees in the second case, and
        // slightly positive in the third because the ship overshot.
        EXPECT_NEAR(Roll(p), (x - c.targetX) * 3, 1e-3f);
        engine.Destroy(&p->gameObject());
        Frames(1);
    }
}

TEST_F(PlayerTest, RollIsLeftAloneWhileTheGameIsPaused) {
    ZARPlayer* p = MakeShip({}, false);
    input.QueueKey(KeyCode::RightArrow, true);
    Frames(30);
    const float rolled = Roll(p);
    EXPECT_NEAR(rolled, -15, 1e-3f);
    Time::SetTimeScale(0);
    input.QueueKey(KeyCode::RightArrow, false);
    // Holding the opposite key would swing the roll from -15 towards 15 if the pause did not stop
    // it.
    input.QueueKey(KeyCode::LeftArrow, true);
    Frames(30); // axes run on real time: the stick is now left, but nothing may turn
    EXPECT_FLOAT_EQ(Roll(p), rolled);
}

TEST_F(PlayerTest, TheMagnetPullsTaggedItemsInRangeAndKeepsTheirDepth) {
    ZARPlayer* p = MakeShip();
    GameObject* nearItem = MakeTagged("Magnet", {2, 0, 0.5f});
    GameObject* farItem = MakeTagged("Magnet", {0, 4, 0});
    GameObject* other = MakeTagged("Coin", {1, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(nearItem->transform().position().x, 2) << "range 0 pulls nothing";

    // The near item is about 2 units away and the far one 4, so a range of 3 separates them. The
    // coin is closer than both and shows that the tag decides too.
    p->magnetRange = 3;
    p->magnetSpeed = 5;
    Frames(1);
    const Vec3 n = nearItem->transform().position();
    // One frame moves the item by speed times frame time straight towards the ship, and only in x
    // and y, as its z of 0.5 must stay.
    EXPECT_NEAR(n.x, 2 - 5 * kFrame, 1e-5f);
    EXPECT_NEAR(n.y, 0, 1e-5f);
    EXPECT_FLOAT_EQ(n.z, 0.5f);
    EXPECT_EQ(farItem->transform().position(), (Vec3{0, 4, 0}));
    EXPECT_EQ(other->transform().position(), (Vec3{1, 0, 0}));
}
