/*
 * Turns touch phases into names and back through one table in enum order; an out-of-range phase
 * reads as "Began", an unknown name gives nothing.
 */
#include "platform/input/Touch.h"

namespace platform {
namespace {
constexpr std::string_view kNames[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
}

std::string_view TouchPhaseName(TouchPhase phase) {
    int i = static_cast<int>(phase);
    return i >= 0 && i < 5 ? kNames[i] : "Began";
}

std::optional<TouchPhase> ParseTouchPhase(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (name == kNames[i]) return static_cast<TouchPhase>(i);
    return std::nullopt;
}

} // namespace platform
