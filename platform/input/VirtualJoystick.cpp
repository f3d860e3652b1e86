/*
 * Keeps one joystick per engine in a wrapper looked up by type, so installing another destroys the
 * one before. Axis repeats the lookup on each call.
 */
#include "platform/input/VirtualJoystick.h"

#include "platform/Engine.h"

namespace platform {

namespace {
struct InstalledJoystick {
    std::unique_ptr<VirtualJoystick> joystick;
};
} // namespace

void VirtualJoystick::Install(std::unique_ptr<VirtualJoystick> joystick) {
    Engine::Current().FindOrAdd<InstalledJoystick>().joystick = std::move(joystick);
}

VirtualJoystick* VirtualJoystick::Installed() {
    const InstalledJoystick* in = Engine::Current().Find<InstalledJoystick>();
    // Null both before any Install and after installing null.
    return in ? in->joystick.get() : nullptr;
}

float VirtualJoystick::Axis(std::string_view name) {
    const VirtualJoystick* j = Installed();
    return j ? j->GetAxis(name) : 0.0f;
}

} // namespace platform
