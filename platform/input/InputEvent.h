#pragma once
// One piece of raw input as a backend (or a replay) feeds it, and its one-line text form used by
// input recordings. Positions in pixels, origin bottom-left; pad axes in [-1, 1], y up positive;
// acceleration in g (a phone lying face up reads (0, 0, -1)).
//
// Text forms (the part of a recording line after the frame number):
//   key <KeyName> down|up            keyboard keys and mouse buttons (Mouse0..Mouse2)
//   mouse <x> <y>                    pointer position
//   padbutton <pad> <button> down|up pad 0..7, button 0..19
//   padaxis <pad> <axis> <value>     pad 0..7, axis 0..7
//   touch <id> <x> <y> <Phase>       id: the backend's finger id; Phase: Began, Moved, Ended, Canceled
//   accel <x> <y> <z>
//   joysticks "<name>" ...           the connected pads in slot order ("" for an empty slot)
//   devices touch|notouch mouse|nomouse
// Numbers are written in their shortest exact form, so a replay reproduces them bit for bit.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

constexpr int kMaxJoysticks = 8;
// Pad axes: 0 left stick x, 1 left stick y, 2 right stick x, 3 right stick y, 4 left trigger,
// 5 right trigger (0..1), 6 d-pad x, 7 d-pad y (-1, 0 or 1).
constexpr int kJoystickAxisCount = 8;

enum class InputEventType { Key, MouseMove, PadButton, PadAxis, Touch, Acceleration, Joysticks, Devices };

struct InputEvent {
    InputEventType type = InputEventType::Key;
    KeyCode key = KeyCode::None; // Key
    bool down = false;           // Key, PadButton
    int pad = 0;                 // PadButton, PadAxis
    int index = 0;               // PadButton: button; PadAxis: axis
    int64_t touchId = 0;         // Touch
    TouchPhase phase = TouchPhase::Began; // Touch
    Vec3 value;                  // MouseMove and Touch: (x, y); PadAxis: x; Acceleration: (x, y, z)
    std::vector<std::string> names; // Joysticks
    bool touchSupported = false; // Devices
    bool mousePresent = false;   // Devices

    bool operator==(const InputEvent&) const = default;

    static InputEvent Key(KeyCode key, bool down);
    static InputEvent MouseMove(Vec2 position);
    static InputEvent PadButton(int pad, int button, bool down);
    static InputEvent PadAxis(int pad, int axis, float value);
    static InputEvent TouchAt(int64_t id, Vec2 position, TouchPhase phase);
    static InputEvent Acceleration(Vec3 g);
    static InputEvent Joysticks(std::vector<std::string> names);
    static InputEvent Devices(bool touchSupported, bool mousePresent);

    // The text form above, without a line break.
    std::string ToText() const;
    // Reads a text form; on failure returns false and says why in error (out is then unspecified).
    static bool Parse(std::string_view text, InputEvent& out, std::string& error);
};

} // namespace platform
