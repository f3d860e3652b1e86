/*
 * Reports the device model and fixed desktop answers for the platform. The model is detected when
 * the current engine first needs it and kept in that engine until SetModel replaces it.
 */
#include "platform/services/Device.h"

#include <sys/utsname.h>

#include <cstdlib>

#include "platform/Engine.h"

namespace platform {
namespace {

std::string Detected() {
    // An empty variable counts as unset; a longer value is cut to 100 bytes.
    if (const char* env = std::getenv("NOVARAIDER_DEVICE_MODEL"); env && *env) return std::string(env).substr(0, 100);
    utsname u{};
    if (uname(&u) != 0) return "Desktop";
    return std::string(u.sysname) + " " + u.machine;
}

// The model the current engine reports (a test or a tool may stand in another).
struct DeviceModel {
    std::string model = Detected();
};

std::string& ModelSlot() { return Engine::Current().FindOrAdd<DeviceModel>().model; }

} // namespace

const std::string& Device::Model() { return ModelSlot(); }

const std::string& Device::Platform() {
    static const std::string platform = "desktop";
    return platform;
}

bool Device::IsAndroid() { return false; }
bool Device::IsIOS() { return false; }

void Device::SetModel(std::string model) { ModelSlot() = model.empty() ? Detected() : std::move(model); }

} // namespace platform
