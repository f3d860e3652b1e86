#pragma once
// One finger on the screen as game code reads it in a frame. Positions in pixels, origin at the
// bottom-left of the screen. A touch lives from the frame it began to the frame it ended or was
// cancelled (reported once in that phase), and keeps its fingerId all that time; fingerIds are
// small numbers (0 for the first finger down) reused once a finger is lifted.
#include <optional>
#include <string_view>

#include "platform/Math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition; // moved since the previous frame; 0 in the frame it began
    TouchPhase phase = TouchPhase::Began;
};

// "Began", "Moved", "Stationary", "Ended", "Canceled".
std::string_view TouchPhaseName(TouchPhase phase);
// Exact names as above; empty when unknown.
std::optional<TouchPhase> ParseTouchPhase(std::string_view name);

} // namespace platform
