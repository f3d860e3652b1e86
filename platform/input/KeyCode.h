#pragma once
// The keys, mouse buttons and gamepad buttons the game can ask about, and their text names
// (used by the input settings file and the input recordings, e.g. "LeftArrow", "JoystickButton1").
//
// Back is not a key of its own: the back button of a TV remote or a phone arrives as Escape, which
// is what every screen tests for leaving, so Back is another name for Escape.
// Mouse0..Mouse2 are the mouse buttons (left, right, middle) read as keys.
// JoystickButton0..19 are the buttons of any connected pad (0 = A/south, 1 = B/east).
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class KeyCode : uint16_t {
    None = 0,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown, Menu,
    UpArrow, DownArrow, RightArrow, LeftArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadEnter, KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadPeriod,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Mouse0, Mouse1, Mouse2,
    JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4,
    JoystickButton5, JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9,
    JoystickButton10, JoystickButton11, JoystickButton12, JoystickButton13, JoystickButton14,
    JoystickButton15, JoystickButton16, JoystickButton17, JoystickButton18, JoystickButton19,
    Count, // not a key: the number of codes
    Back = Escape,
};

constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);
constexpr int kMouseButtonCount = 3;
constexpr int kJoystickButtonCount = 20;

constexpr KeyCode MouseButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button);
}
constexpr KeyCode JoystickButtonKey(int button) {
    return static_cast<KeyCode>(static_cast<int>(KeyCode::JoystickButton0) + button);
}

// "LeftArrow", "A", "Digit7", "JoystickButton12"; "None" for None and out-of-range values.
std::string_view KeyName(KeyCode key);
// The code of a name, any letter case ("leftarrow" too); "Back" gives Escape. Empty when unknown.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

} // namespace platform
