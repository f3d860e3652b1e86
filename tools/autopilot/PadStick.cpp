/*
 * Turns wanted axis values into raw joystick values by undoing the binding's sensitivity and dead
 * zone, then sets them on pad 0.
 */
#include "tools/autopilot/PadStick.h"

#include <algorithm>
#include <cmath>

#include "platform/input/InputSystem.h"

using namespace platform;

namespace autopilot {

float RawAxis(const InputSettings& bindings, std::string_view name, int axis, float value) {
    float dead = 0, sensitivity = 1;
    // The first matching entry wins; with none, the value passes unscaled.
    for (const AxisDef& a : bindings.axes)
        if (a.name == name && a.type == AxisType::Joystick && a.axis == axis) {
            dead = a.dead;
            sensitivity = a.sensitivity > 0 ? a.sensitivity : 1;
            break;
        }
    const float m = std::fabs(value) / sensitivity;
    if (m < 1e-4f) return 0;
    // With dead 0.2 and sensitivity 1, a wanted -0.5 becomes -(0.2 + 0.8 * 0.5) = -0.6.
    return std::copysign(std::min(1.0f, dead + (1 - dead) * m), value);
}

void PushStick(InputSystem& input, Vec2 stick) {
    input.SetJoystickAxis(0, 0, RawAxis(input.Settings(), "Horizontal", 0, stick.x));
    input.SetJoystickAxis(0, 1, RawAxis(input.Settings(), "Vertical", 1, stick.y));
}

} // namespace autopilot
