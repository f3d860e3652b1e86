#include "platform/services/ActivityBridge.h"

#include "platform/Engine.h"

namespace platform {
namespace {
// The platform's hook, set by the backend of the current engine.
struct ActivityHook {
    std::function<void()> hook;
};

std::function<void()>& Hook() { return Engine::Current().FindOrAdd<ActivityHook>().hook; }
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
