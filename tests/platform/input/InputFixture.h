#pragma once
// A fresh engine and input system per test, clocks reset, stepped at a fixed 0.02 s frame.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"

namespace input_testing {

class InputTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    InputTest() {}
    void Frame(float dt = kFrame) { engine.Step(dt); }
    platform::Engine engine;
    platform::InputSystem& input = engine.Add<platform::InputSystem>();
};

} // namespace input_testing
