#pragma once
// The bridge to the mobile OS that sends the whole task to the background without ending it. On the
// desktop the backend sets a hook that minimises the window. Without a hook there is no bridge, and
// MoveTaskToBack throws ActivityBridgeError: callers that quit from a button catch it and end the
// application instead. The hook is the current engine's; static faces, main thread only.
#include <functional>
#include <stdexcept>

namespace platform {

class ActivityBridgeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ActivityBridge {
public:
    static bool Available();
    // Throws ActivityBridgeError when there is no bridge.
    static void MoveTaskToBack(bool nonRoot);
    // Null removes the bridge.
    static void SetMoveTaskToBackHook(std::function<void()> hook);
};

} // namespace platform
