/*
 * Pushes stick positions through PushStick and expects Input::GetAxis to give them back after one
 * frame, then checks RawAxis alone as the inverse of a binding's dead zone and sensitivity.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "tools/autopilot/PadStick.h"

using namespace platform;

namespace {

class PadStickTest : public testing_support::EngineTest {};

TEST_F(PadStickTest, TheGameReadsTheStickThePilotPushesThroughItsOwnBindings) {
    InputSystem& input = engine.Add<InputSystem>(); // the shipped bindings: dead zone 0.19
    // 0.05 is below the dead zone, so pushed unchanged it would read as 0.
    for (Vec2 stick : {Vec2{1, 0}, Vec2{-1, 1}, Vec2{0.5f, -0.5f}, Vec2{0.05f, 0.95f}, Vec2{0, 0}, Vec2{-0.3f, 0}}) {
        autopilot::PushStick(input, stick);
        Frames(1);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), stick.x, 1e-4f) << stick.x << "," << stick.y;
        EXPECT_NEAR(Input::GetAxis("Vertical"), stick.y, 1e-4f) << stick.x << "," << stick.y;
    }
}

TEST_F(PadStickTest, ASensitiveOrUnboundAxisIsFoundBackToo) {
    InputSettings bindings;
    bindings.axes.push_back({.name = "Horizontal", .type = AxisType::Joystick, .sensitivity = 2, .dead = 0.1f, .axis = 0});
    // A sensitivity of 2 needs only 0.5 past the dead zone, and 0.5 of the remaining 0.9 plus 0.1
    // is a raw 0.55.
    EXPECT_NEAR(autopilot::RawAxis(bindings, "Horizontal", 0, 1), 0.1f + 0.9f * 0.5f, 1e-5f) << "full at half stick";
    EXPECT_NEAR(autopilot::RawAxis(bindings, "Horizontal", 0, -0.5f), -(0.1f + 0.9f * 0.25f), 1e-5f);
    EXPECT_EQ(autopilot::RawAxis(bindings, "Vertical", 1, 0.4f), 0.4f) << "no entry: the value as it is";
    EXPECT_EQ(autopilot::RawAxis(bindings, "Horizontal", 0, 0), 0.0f);
}

} // namespace
