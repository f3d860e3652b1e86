/*
 * Builds input events and turns them to and from one line of text. The factory functions fill the
 * fields their type uses and leave the others at their defaults, so that whole events can be
 * compared. ToText writes a word for the type and then its values; Parse splits such a line into
 * tokens, picks a branch by the first and checks the count and content of the rest. The two have
 * to change together, since one reads what the other writes.
 */
#include "platform/input/InputEvent.h"

#include <charconv>
#include <cmath>

#include "platform/Str.h"

namespace platform {
namespace {

// Escaping keeps a name on one line and lets the reader find its end: a name made of a, a quote
// and b is written as "a\"b". Other bytes pass through unchanged. A new escape here needs its
// counterpart in Tokenize, which refuses those it does not know.
void AppendQuoted(std::string& out, std::string_view s) {
    out.push_back('"');
    for (char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
}

// Splits on blanks; a token in double quotes may hold blanks and the escapes written by AppendQuoted.
bool Tokenize(std::string_view text, std::vector<std::string>& tokens, std::string& error) {
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        std::string tok;
        // A quote opens a quoted token only as its first character; inside a bare word it is kept
        // like any other character.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                char d = text[i++];
                if (d == '"') {
                    closed = true;
                    break;
                }
                if (d != '\\') {
                    tok.push_back(d);
                    continue;
                }
                // A backslash at the very end leaves closed false, so the text is reported as an
                // unclosed name.
                if (i >= text.size()) break;
                char e = text[i++];
                switch (e) {
                case '"': tok.push_back('"'); break;
                case '\\': tok.push_back('\\'); break;
                case 'n': tok.push_back('\n'); break;
                case 'r': tok.push_back('\r'); break;
                case 't': tok.push_back('\t'); break;
                default: error = Str("unknown escape \\", e, " in a quoted name"); return false;
                }
            }
            if (!closed) {
                error = "a quoted name is not closed";
                return false;
            }
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t') tok.push_back(text[i++]);
        }
        // Pushed even when empty, which only a quoted "" can produce, so an empty joystick slot
        // keeps its place in the list.
        tokens.push_back(std::move(tok));
    }
    return true;
}

// The whole token must be used up, so 1.5x is refused. from_chars accepts inf and nan, hence the
// separate isfinite test. It also ignores the locale, so the decimal sign is a point on every
// machine.
bool ReadFloat(const std::string& tok, float& out, std::string& error) {
    const char* end = tok.data() + tok.size();
    auto r = std::from_chars(tok.data(), end, out);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(out)) {
        error = Str("'", tok, "' is not a finite number");
        return false;
    }
    return true;
}

// Both bounds are inclusive. A number too big for T fails through r.ec and leaves out alone, but
// one that fits T and misses the range, such as pad 8 where 7 is the highest, is already stored in
// out. Callers must therefore go by the result, not by the value.
template <class T> bool ReadInt(const std::string& tok, T& out, T lo, T hi, std::string_view what, std::string& error) {
    const char* end = tok.data() + tok.size();
    auto r = std::from_chars(tok.data(), end, out);
    if (r.ec != std::errc() || r.ptr != end || out < lo || out > hi) {
        error = Str(what, " '", tok, "' is not a whole number from ", lo, " to ", hi);
        return false;
    }
    return true;
}

bool ReadUpDown(const std::string& tok, bool& down, std::string& error) {
    if (tok == "down") down = true;
    else if (tok == "up") down = false;
    else {
        error = Str("'", tok, "' is neither down nor up");
        return false;
    }
    return true;
}

} // namespace

InputEvent InputEvent::Key(KeyCode key, bool down) {
    InputEvent e;
    e.type = InputEventType::Key;
    e.key = key;
    e.down = down;
    return e;
}

InputEvent InputEvent::MouseMove(Vec2 position) {
    InputEvent e;
    e.type = InputEventType::MouseMove;
    e.value = position;
    return e;
}

InputEvent InputEvent::PadButton(int pad, int button, bool down) {
    InputEvent e;
    e.type = InputEventType::PadButton;
    e.pad = pad;
    e.index = button;
    e.down = down;
    return e;
}

InputEvent InputEvent::PadAxis(int pad, int axis, float value) {
    InputEvent e;
    e.type = InputEventType::PadAxis;
    e.pad = pad;
    e.index = axis;
    // The reading travels in value.x alone; y and z stay zero so that equal readings compare
    // equal.
    e.value = {value, 0, 0};
    return e;
}

InputEvent InputEvent::TouchAt(int64_t id, Vec2 position, TouchPhase phase) {
    InputEvent e;
    e.type = InputEventType::Touch;
    e.touchId = id;
    e.value = position;
    e.phase = phase;
    return e;
}

InputEvent InputEvent::Acceleration(Vec3 g) {
    InputEvent e;
    e.type = InputEventType::Acceleration;
    e.value = g;
    return e;
}

InputEvent InputEvent::Joysticks(std::vector<std::string> names) {
    InputEvent e;
    e.type = InputEventType::Joysticks;
    e.names = std::move(names);
    return e;
}

InputEvent InputEvent::Devices(bool touchSupported, bool mousePresent) {
    InputEvent e;
    e.type = InputEventType::Devices;
    e.touchSupported = touchSupported;
    e.mousePresent = mousePresent;
    return e;
}

std::string InputEvent::ToText() const {
    const char* ud = down ? "down" : "up";
    switch (type) {
    case InputEventType::Key: return Str("key ", KeyName(key), " ", ud);
    case InputEventType::MouseMove: return Str("mouse ", value.x, " ", value.y);
    case InputEventType::PadButton: return Str("padbutton ", pad, " ", index, " ", ud);
    case InputEventType::PadAxis: return Str("padaxis ", pad, " ", index, " ", value.x);
    case InputEventType::Touch:
        return Str("touch ", touchId, " ", value.x, " ", value.y, " ", TouchPhaseName(phase));
    case InputEventType::Acceleration: return Str("accel ", value.x, " ", value.y, " ", value.z);
    // With no names the line is the bare word joysticks, which Parse reads back as an empty list.
    case InputEventType::Joysticks: {
        std::string s = "joysticks";
        for (const auto& n : names) {
            s.push_back(' ');
            AppendQuoted(s, n);
        }
        return s;
    }
    case InputEventType::Devices:
        return Str("devices ", touchSupported ? "touch" : "notouch", " ", mousePresent ? "mouse" : "nomouse");
    }
    // Each named type returns above; only a value outside the enum gets here. Without a default
    // case, compilers can warn when a new type is not handled.
    return {};
}

// The && chains below stop at the first failure, so error describes the first bad value. Fields
// are filled as their checks pass, which is why out may be half filled after a failure.
bool InputEvent::Parse(std::string_view text, InputEvent& out, std::string& error) {
    std::vector<std::string> t;
    if (!Tokenize(text, t, error)) return false;
    if (t.empty()) {
        error = "no event";
        return false;
    }
    const std::string& kind = t[0];
    // n counts the values after the leading word, so a mouse line with n = 2 has three tokens.
    // This is also the bounds check for t[1] and beyond, so it has to run before they are read.
    auto need = [&](size_t n) {
        if (t.size() == n + 1) return true;
        error = Str("'", kind, "' takes ", n, " values, not ", t.size() - 1);
        return false;
    };
    // Clears what an earlier event left in out, so that fields foreign to the new type hold their
    // defaults.
    out = InputEvent{};
    if (kind == "key") {
        if (!need(2)) return false;
        auto key = ParseKeyCode(t[1]);
        // None is refused as well, since a key event has to name a real key.
        if (!key || *key == KeyCode::None) {
            error = Str("unknown key '", t[1], "'");
            return false;
        }
        out.type = InputEventType::Key;
        out.key = *key;
        return ReadUpDown(t[2], out.down, error);
    }
    if (kind == "mouse") {
        out.type = InputEventType::MouseMove;
        return need(2) && ReadFloat(t[1], out.value.x, error) && ReadFloat(t[2], out.value.y, error);
    }
    if (kind == "padbutton") {
        out.type = InputEventType::PadButton;
        return need(3) && ReadInt(t[1], out.pad, 0, kMaxJoysticks - 1, "pad", error) &&
               ReadInt(t[2], out.index, 0, kJoystickButtonCount - 1, "button", error) &&
               ReadUpDown(t[3], out.down, error);
    }
    if (kind == "padaxis") {
        out.type = InputEventType::PadAxis;
        return need(3) && ReadInt(t[1], out.pad, 0, kMaxJoysticks - 1, "pad", error) &&
               ReadInt(t[2], out.index, 0, kJoystickAxisCount - 1, "axis", error) &&
               ReadFloat(t[3], out.value.x, error);
    }
    if (kind == "touch") {
        out.type = InputEventType::Touch;
        // The id may be any int64, negative ones included, so only bad syntax or overflow can fail
        // it.
        if (!need(4) || !ReadInt<int64_t>(t[1], out.touchId, INT64_MIN, INT64_MAX, "touch id", error) ||
            !ReadFloat(t[2], out.value.x, error) || !ReadFloat(t[3], out.value.y, error))
            return false;
        auto phase = ParseTouchPhase(t[4]);
        if (!phase) {
            error = Str("unknown touch phase '", t[4], "'");
            return false;
        }
        out.phase = *phase;
        return true;
    }
    if (kind == "accel") {
        out.type = InputEventType::Acceleration;
        return need(3) && ReadFloat(t[1], out.value.x, error) && ReadFloat(t[2], out.value.y, error) &&
               ReadFloat(t[3], out.value.z, error);
    }
    if (kind == "joysticks") {
        out.type = InputEventType::Joysticks;
        // Any number of names is accepted, none included, so need is not called here.
        out.names.assign(t.begin() + 1, t.end());
        return true;
    }
    if (kind == "devices") {
        out.type = InputEventType::Devices;
        if (!need(2)) return false;
        // Both words are checked before a flag is set, so the comparisons below can take anything
        // but touch or mouse as the negative form.
        if ((t[1] != "touch" && t[1] != "notouch") || (t[2] != "mouse" && t[2] != "nomouse")) {
            error = "devices takes touch|notouch mouse|nomouse";
            return false;
        }
        out.touchSupported = t[1] == "touch";
        out.mousePresent = t[2] == "mouse";
        return true;
    }
    error = Str("unknown event '", kind, "'");
    return false;
}

} // namespace platform
