#pragma once
// The project's named axes and buttons: what "Horizontal", "Fire1" and the rest are bound to.
// Read once from assets/settings/input.json (kProjectFile under the asset root); a missing or bad
// file is logged and the built-in Defaults() are used, so input always works. A bad entry inside a
// good file is logged and skipped. Format (version 1):
//   {"version": 1,
//    "axes": [{"name": "Horizontal", "type": "keys", "negative": "LeftArrow", "positive": "RightArrow",
//              "altNegative": "A", "altPositive": "D", "gravity": 3, "sensitivity": 3, "dead": 0.001,
//              "snap": true, "invert": false},
//             {"name": "Horizontal", "type": "joystick", "axis": 0, "joystick": 0, "dead": 0.19, "sensitivity": 1},
//             {"name": "Mouse X", "type": "mouse", "axis": "X", "sensitivity": 0.1}],
//    "buttons": [{"name": "Fire1", "keys": ["LeftControl", "Mouse0", "JoystickButton0"]}]}
// Several entries may share a name: the axis reads the one with the largest magnitude, the button
// any of the keys of all its entries. Units: gravity and sensitivity of key axes in units per second;
// dead as a fraction of full scale; mouse sensitivity per pixel of movement.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/KeyCode.h"

namespace platform {

enum class AxisType { Keys, Mouse, Joystick };

struct AxisDef {
    std::string name;
    AxisType type = AxisType::Keys;
    // Keys: the value ramps towards +1 while a positive key is held, -1 while a negative one is,
    // at `sensitivity` per second, and falls back to 0 at `gravity` per second; with `snap`, pressing
    // the opposite direction first drops it to 0.
    KeyCode negative = KeyCode::None, positive = KeyCode::None;
    KeyCode altNegative = KeyCode::None, altPositive = KeyCode::None;
    float gravity = 3;
    float sensitivity = 3; // keys: units per second; mouse: per pixel; joystick: scale after the dead zone
    float dead = 0.001f;   // magnitudes below this read as 0
    bool snap = true;
    bool invert = false;
    int axis = 0;     // Mouse: 0 = x, 1 = y; Joystick: 0..7 (see InputEvent.h)
    int joystick = 0; // Joystick: 0 = any pad, 1..8 = that pad
    bool operator==(const AxisDef&) const = default;
};

struct ButtonDef {
    std::string name;
    std::vector<KeyCode> keys;
    bool operator==(const ButtonDef&) const = default;
};

class InputSettings {
public:
    static constexpr std::string_view kProjectFile = "settings/input.json";

    std::vector<AxisDef> axes;
    std::vector<ButtonDef> buttons;

    bool operator==(const InputSettings&) const = default;

    // The game's bindings, the same as the shipped assets/settings/input.json.
    static InputSettings Defaults();
    // The file's bindings, or Defaults() (with a log line) when it is missing or bad.
    static InputSettings Load(const std::filesystem::path& file);
    // The same from text; source names it in log lines.
    static InputSettings Parse(std::string_view text, std::string_view source);
};

} // namespace platform
