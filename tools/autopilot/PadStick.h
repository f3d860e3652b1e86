#pragma once
// Pushes pad 0's stick so that the game reads the wanted "Horizontal" and "Vertical" values through its
// own bindings: the raw value is found back from the joystick entry's dead zone and sensitivity.
#include <string_view>

#include "platform/Math.h"
#include "platform/input/InputSettings.h"

namespace platform {
class InputSystem;
}

namespace autopilot {

// The raw value pad 0 must report on joystick `axis` for the axis `name` to read `value` (in [-1, 1]).
float RawAxis(const platform::InputSettings& bindings, std::string_view name, int axis, float value);
// Sets pad 0's axes 0 and 1 for the stick (x right, y up), from the next frame on.
void PushStick(platform::InputSystem& input, platform::Vec2 stick);

} // namespace autopilot
