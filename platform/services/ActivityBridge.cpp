#include "platform/services/ActivityBridge.h"

namespace platform {
namespace {
std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

bool ActivityBridge::Available() { return static_cast<bool>(Hook()); }

void ActivityBridge::MoveTaskToBack(bool /*nonRoot*/) {
    // Copied: the hook may replace itself while it runs.
    auto hook = Hook();
    if (!hook) throw ActivityBridgeError("no activity bridge on this platform: cannot move the task to the background");
    hook();
}

void ActivityBridge::SetMoveTaskToBackHook(std::function<void()> hook) { Hook() = std::move(hook); }

} // namespace platform
