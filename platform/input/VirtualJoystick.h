#pragma once
// The on-screen joystick as gameplay reads it: axes by name ("Horizontal", "Vertical"), each in
// [-1, 1]. The control is the current engine's and dies with it; until one is installed every axis
// reads 0. Main thread only.
#include <memory>
#include <string_view>
#include <utility>

namespace platform {

class VirtualJoystick {
public:
    virtual ~VirtualJoystick() = default;
    virtual float GetAxis(std::string_view name) const = 0;

    // Replaces the engine's joystick (null removes it).
    static void Install(std::unique_ptr<VirtualJoystick> joystick);
    template <class T, class... Args> static T& Install(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& j = *owned;
        Install(std::unique_ptr<VirtualJoystick>(std::move(owned)));
        return j;
    }
    static VirtualJoystick* Installed();
    // The installed joystick's axis, or 0 without one.
    static float Axis(std::string_view name);
};

} // namespace platform
