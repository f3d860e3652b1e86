/*
 * Turns a JSON settings file into axis and button definitions, with a built-in set to fall back
 * on. Load reads the file and Parse checks its outline; a failure in either gives the full
 * defaults. After that ReadEntries goes entry by entry through ReadAxis and ReadButton, and a bad
 * entry is logged and skipped while the others are kept. The field readers share one contract: a
 * missing field leaves the value in place and counts as success, a wrong one fills why and returns
 * false.
 */
#include "platform/input/InputSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"
#include "platform/input/InputEvent.h"

namespace platform {
namespace {

using Json = nlohmann::json;

// Sets no tuning values, so gravity, sensitivity, dead zone and snap stay at AxisDef's own
// defaults.
AxisDef KeysAxis(std::string name, KeyCode neg, KeyCode pos, KeyCode altNeg, KeyCode altPos) {
    AxisDef a;
    a.name = std::move(name);
    a.type = AxisType::Keys;
    a.negative = neg;
    a.positive = pos;
    a.altNegative = altNeg;
    a.altPositive = altPos;
    return a;
}

// The per-type starting values an entry's fields override.
AxisDef AxisOfType(AxisType type) {
    AxisDef a;
    a.type = type;
    // Keys needs no branch, as it keeps AxisDef's own defaults. ReadAxis has to start from this
    // result, because an absent field leaves these numbers standing: a joystick entry without
    // "dead" ends up with 0.19.
    if (type == AxisType::Joystick) {
        a.dead = 0.19f;
        a.sensitivity = 1;
        a.gravity = 0;
        a.snap = false;
    } else if (type == AxisType::Mouse) {
        a.dead = 0;
        a.sensitivity = 0.1f;
        a.gravity = 0;
        a.snap = false;
    }
    return a;
}

AxisDef PadAxis(std::string name, int axis) {
    AxisDef a = AxisOfType(AxisType::Joystick);
    a.name = std::move(name);
    a.axis = axis;
    return a;
}

AxisDef MouseAxis(std::string name, int axis) {
    AxisDef a = AxisOfType(AxisType::Mouse);
    a.name = std::move(name);
    a.axis = axis;
    return a;
}

// Reads one entry; false (with why) when it cannot be used.
bool ReadKey(const Json& j, const char* field, KeyCode& out, std::string& why) {
    auto it = j.find(field);
    if (it == j.end()) return true;
    if (!it->is_string()) {
        why = Str("\"", field, "\" is not a key name");
        return false;
    }
    auto key = ParseKeyCode(it->get<std::string>());
    // Only an unknown name fails. KeyCode::None is not refused here, whereas ReadButton does
    // refuse it.
    if (!key) {
        why = Str("\"", field, "\" names no key: \"", it->get<std::string>(), "\"");
        return false;
    }
    out = *key;
    return true;
}

bool ReadNumber(const Json& j, const char* field, float& out, float lo, float hi, std::string& why) {
    auto it = j.find(field);
    if (it == j.end()) return true;
    if (!it->is_number()) {
        why = Str("\"", field, "\" is not a number");
        return false;
    }
    double v = it->get<double>();
    // Written as a negated range test so that a NaN, which fails every comparison, would be
    // refused too. Testing the double before it is narrowed keeps out values a float cannot hold,
    // such as 1e300.
    if (!(v >= lo && v <= hi)) {
        why = Str("\"", field, "\" is ", v, ", outside ", lo, " to ", hi);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

bool ReadBool(const Json& j, const char* field, bool& out, std::string& why) {
    auto it = j.find(field);
    if (it == j.end()) return true;
    if (!it->is_boolean()) {
        why = Str("\"", field, "\" is not true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// The limit depends on a.type, so the type must be set before this is called: a mouse entry takes
// 0 or 1, the other types 0 to 7. The letters X and Y mean 0 and 1 for each type.
bool ReadAxisIndex(const Json& j, AxisDef& a, std::string& why) {
    auto it = j.find("axis");
    if (it == j.end()) return true;
    int limit = a.type == AxisType::Mouse ? 2 : kJoystickAxisCount;
    if (it->is_string()) {
        const std::string s = it->get<std::string>();
        if (s == "X" || s == "x") a.axis = 0;
        else if (s == "Y" || s == "y") a.axis = 1;
        else {
            why = Str("\"axis\" is \"", s, "\", not X, Y or a number");
            return false;
        }
        return true;
    }
    // Compared as int64 so that a number such as 4294967296 is refused instead of wrapping to 0 in
    // an int.
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() >= limit) {
        why = Str("\"axis\" must be X, Y or a whole number from 0 to ", limit - 1);
        return false;
    }
    a.axis = it->get<int>();
    return true;
}

// Builds the entry in a local and assigns out only at the end, so a refused entry leaves out
// untouched.
bool ReadAxis(const Json& j, AxisDef& out, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        why = "no \"name\"";
        return false;
    }
    auto typeField = j.find("type");
    if (typeField != j.end() && !typeField->is_string()) {
        why = "\"type\" is not a text";
        return false;
    }
    std::string type = typeField == j.end() ? "keys" : typeField->get<std::string>();
    AxisType t;
    if (type == "keys") t = AxisType::Keys;
    else if (type == "mouse") t = AxisType::Mouse;
    else if (type == "joystick") t = AxisType::Joystick;
    else {
        why = Str("\"type\" is \"", type, "\", not keys, mouse or joystick");
        return false;
    }
    AxisDef a = AxisOfType(t);
    a.name = name->get<std::string>();
    float joystick = 0;
    // Stops at the first bad field, so why names that one only. ReadAxisIndex relies on the type
    // that AxisOfType has already put into a.
    if (!ReadKey(j, "negative", a.negative, why) || !ReadKey(j, "positive", a.positive, why) ||
        !ReadKey(j, "altNegative", a.altNegative, why) || !ReadKey(j, "altPositive", a.altPositive, why) ||
        !ReadNumber(j, "gravity", a.gravity, 0, 1e6f, why) ||
        !ReadNumber(j, "sensitivity", a.sensitivity, 0, 1e6f, why) || !ReadNumber(j, "dead", a.dead, 0, 0.99f, why) ||
        !ReadBool(j, "snap", a.snap, why) || !ReadBool(j, "invert", a.invert, why) || !ReadAxisIndex(j, a, why) ||
        !ReadNumber(j, "joystick", joystick, 0, kMaxJoysticks, why))
        return false;
    // The value is known to lie between 0 and 8, so the cast to int cannot overflow. 2.5 becomes
    // 2, differs from the original and is refused, while 2.0 passes.
    if (joystick != static_cast<float>(static_cast<int>(joystick))) {
        why = "\"joystick\" is not a whole number";
        return false;
    }
    a.joystick = static_cast<int>(joystick);
    // A field added to the reads above belongs in this list too, or its use is logged as unknown.
    // "descriptiveName" is listed without being read, so it is accepted silently.
    static const char* known[] = {"name", "type", "negative", "positive", "altNegative", "altPositive", "gravity",
                                  "sensitivity", "dead", "snap", "invert", "axis", "joystick", "descriptiveName"};
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (const char* k : known) ok = ok || it.key() == k;
        if (!ok) Log::Warning("Input settings: axis \"", a.name, "\" has an unknown field \"", it.key(), "\" (ignored)");
    }
    out = std::move(a);
    return true;
}

bool ReadButton(const Json& j, ButtonDef& out, std::string& why) {
    if (!j.is_object()) {
        why = "not an object";
        return false;
    }
    auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) {
        why = "no \"name\"";
        return false;
    }
    auto keys = j.find("keys");
    // The list has to be present but may be empty, which gives a button without keys.
    if (keys == j.end() || !keys->is_array()) {
        why = "no \"keys\" list";
        return false;
    }
    ButtonDef b;
    b.name = name->get<std::string>();
    for (const auto& k : *keys) {
        auto key = k.is_string() ? ParseKeyCode(k.get<std::string>()) : std::nullopt;
        // One bad element drops the whole button, not just that key. dump() is used for the
        // message because the element need not be a string.
        if (!key || *key == KeyCode::None) {
            why = Str("\"keys\" holds ", k.dump(), ", which names no key");
            return false;
        }
        b.keys.push_back(*key);
    }
    out = std::move(b);
    return true;
}

InputSettings ReadEntries(const nlohmann::json& j, std::string_view source) {
    InputSettings s;
    std::string why;
    // Counts skipped entries as well, so a logged number is the entry's position in its list,
    // starting at 0.
    int i = 0;
    // Relies on Parse having found "axes": j is const here, and indexing a const object by a
    // missing key is undefined in this library. "buttons" is optional and so is asked for first.
    for (const auto& a : j["axes"]) {
        AxisDef def;
        if (ReadAxis(a, def, why)) s.axes.push_back(std::move(def));
        else Log::Error("Input settings: ", source, ": axis ", i, " skipped: ", why);
        ++i;
    }
    i = 0;
    if (j.contains("buttons")) {
        for (const auto& b : j["buttons"]) {
            ButtonDef def;
            if (ReadButton(b, def, why)) s.buttons.push_back(std::move(def));
            else Log::Error("Input settings: ", source, ": button ", i, " skipped: ", why);
            ++i;
        }
    }
    // Nothing is filled in from Defaults: a file without "buttons" gives no buttons at all.
    return s;
}

} // namespace

InputSettings InputSettings::Defaults() {
    InputSettings s;
    // Names are not unique. Horizontal stands for the arrow keys with A and D, for the left stick
    // and for the d-pad, one entry each, so code must not treat a name as identifying a single
    // entry.
    s.axes = {
        KeysAxis("Horizontal", KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::A, KeyCode::D),
        PadAxis("Horizontal", 0),
        PadAxis("Horizontal", 6),
        KeysAxis("Vertical", KeyCode::DownArrow, KeyCode::UpArrow, KeyCode::S, KeyCode::W),
        PadAxis("Vertical", 1),
        PadAxis("Vertical", 7),
        MouseAxis("Mouse X", 0),
        MouseAxis("Mouse Y", 1),
    };
    // A key may serve several buttons: JoystickButton1 is in Fire2, BButton and Cancel.
    s.buttons = {
        {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0, KeyCode::JoystickButton0}},
        {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1, KeyCode::JoystickButton1}},
        {"BButton", {KeyCode::JoystickButton1}},
        {"Submit", {KeyCode::Return, KeyCode::KeypadEnter, KeyCode::JoystickButton0}},
        {"Cancel", {KeyCode::Escape, KeyCode::JoystickButton1}},
        {"Item1", {KeyCode::Digit1, KeyCode::Keypad1, KeyCode::JoystickButton2}},
        {"Item2", {KeyCode::Digit2, KeyCode::Keypad2, KeyCode::JoystickButton3}},
    };
    return s;
}

InputSettings InputSettings::Load(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code form does not throw; a path that cannot be examined counts as not found.
    if (!std::filesystem::exists(file, ec)) {
        Log::Warning("Input settings: ", file.string(), " not found; using the built-in axes and buttons");
        return Defaults();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("Input settings: cannot open ", file.string(), "; using the built-in axes and buttons");
        return Defaults();
    }
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not an error here; its empty text fails as JSON in Parse, which leads to
    // the same defaults.
    if (in.bad()) {
        Log::Error("Input settings: cannot read ", file.string(), "; using the built-in axes and buttons");
        return Defaults();
    }
    return Parse(text.str(), file.string());
}

InputSettings InputSettings::Parse(std::string_view text, std::string_view source) {
    Json j;
    try {
        j = Json::parse(text);
    } catch (const Json::exception& e) { // a syntax error, or a number no double holds
        Log::Error("Input settings: ", source, " is not JSON (", e.what(), "); using the built-in axes and buttons");
        return Defaults();
    }
    // The order matters: contains is asked before indexing, because operator[] on a non-const
    // object would insert a missing key as null, and on an array it would throw outside the try
    // blocks. A version of 1.0 is refused, as it is not stored as an integer.
    const bool versionOne = j.is_object() && j.contains("version") && j["version"].is_number_integer() &&
                            j["version"].get<int64_t>() == 1;
    if (!versionOne || !j.contains("axes") || !j["axes"].is_array() ||
        (j.contains("buttons") && !j["buttons"].is_array())) {
        Log::Error("Input settings: ", source,
                   " is not a version 1 settings object with an \"axes\" list; using the built-in axes and buttons");
        return Defaults();
    }
    try {
        return ReadEntries(j, source);
    } catch (const Json::exception& e) {
        // The readers check every type first; this is a last guard so odd data never ends the game.
        Log::Error("Input settings: ", source, ": ", e.what(), "; using the built-in axes and buttons");
        return Defaults();
    }
}

} // namespace platform
