#pragma once
// The on-screen joystick as gameplay reads it: axes by name ("Horizontal", "Vertical"), each in
// [-1, 1]. The control itself is a platform facility; until one is installed every axis reads 0.
// The installed joystick is not owned: whoever installs it removes it (Install(nullptr)) before it
// goes away. Main thread only.
#include <string_view>

namespace ZAR {

class VirtualJoystick {
public:
    virtual ~VirtualJoystick() = default;
    virtual float GetAxis(std::string_view name) const = 0;

    static void Install(VirtualJoystick* joystick);
    static VirtualJoystick* Installed();
    // The installed joystick's axis, or 0 without one.
    static float Axis(std::string_view name);
};

} // namespace ZAR
