/*
 * Keeps one plain pointer to the current joystick and forwards axis reads to it; a later Install
 * replaces the earlier one.
 */
#include "gameplay/VirtualJoystick.h"

namespace ZAR {

namespace {
VirtualJoystick* gInstalled = nullptr;
}

void VirtualJoystick::Install(VirtualJoystick* joystick) { gInstalled = joystick; }

VirtualJoystick* VirtualJoystick::Installed() { return gInstalled; }

float VirtualJoystick::Axis(std::string_view name) { return gInstalled ? gInstalled->GetAxis(name) : 0.0f; }

} // namespace ZAR
