/*
 * Maps key codes to their text names and back through one table indexed by the enum's value. The
 * table is filled range by range on first use and serves both directions: KeyName indexes it,
 * ParseKeyCode searches it without regard to letter case. A code added to the enum needs its name
 * set here too.
 */
#include "platform/input/KeyCode.h"

#include <array>
#include <cctype>
#include <string>

namespace platform {
namespace {

// Names in enum order; built once so the ranges (letters, digits, pad buttons) stay in step with the enum.
const std::array<std::string, kKeyCodeCount>& Names() {
    static const std::array<std::string, kKeyCodeCount> names = [] {
        std::array<std::string, kKeyCodeCount> n;
        auto set = [&n](KeyCode k, std::string s) { n[static_cast<int>(k)] = std::move(s); };
        // With firstChar the names count up in letters ('A' + 2 gives "C"); without it they end in
        // the index, so Digit0 + 7 becomes "Digit7".
        auto run = [&n](KeyCode first, int count, const std::string& prefix, char firstChar = 0) {
            for (int i = 0; i < count; ++i)
                n[static_cast<int>(first) + i] = firstChar ? prefix + static_cast<char>(firstChar + i)
                                                           : prefix + std::to_string(i);
        };
        const char* plain[] = {"None", "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert",
                               "Home", "End", "PageUp", "PageDown", "Menu", "UpArrow", "DownArrow",
                               "RightArrow", "LeftArrow", "LeftShift", "RightShift", "LeftControl",
                               "RightControl", "LeftAlt", "RightAlt"};
        // Checks the number of names only; their order must be kept equal to the enum by hand.
        static_assert(std::size(plain) == static_cast<size_t>(KeyCode::Digit0), "a plain key lacks its name");
        for (int i = 0; i < static_cast<int>(std::size(plain)); ++i) n[i] = plain[i];
        run(KeyCode::Digit0, 10, "Digit");
        run(KeyCode::A, 26, "", 'A');
        run(KeyCode::Keypad0, 10, "Keypad");
        set(KeyCode::KeypadEnter, "KeypadEnter");
        set(KeyCode::KeypadPlus, "KeypadPlus");
        set(KeyCode::KeypadMinus, "KeypadMinus");
        set(KeyCode::KeypadMultiply, "KeypadMultiply");
        set(KeyCode::KeypadDivide, "KeypadDivide");
        set(KeyCode::KeypadPeriod, "KeypadPeriod");
        // The F keys count from 1, so run, which starts at 0, does not fit them.
        for (int i = 0; i < 12; ++i) n[static_cast<int>(KeyCode::F1) + i] = std::string("F").append(std::to_string(i + 1));
        run(KeyCode::Mouse0, kMouseButtonCount, "Mouse");
        run(KeyCode::JoystickButton0, kJoystickButtonCount, "JoystickButton");
        return n;
    }();
    return names;
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::string_view KeyName(KeyCode key) {
    int i = static_cast<int>(key);
    // Count is refused here too, being equal to kKeyCodeCount.
    if (i <= 0 || i >= kKeyCodeCount) return "None";
    return Names()[i];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    // The table has no "Back" entry: Back shares Escape's value, so KeyName gives "Escape" for it.
    if (SameIgnoringCase(name, "Back")) return KeyCode::Escape;
    const auto& names = Names();
    // Starts at 1, so the text "None" counts as unknown.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (SameIgnoringCase(name, names[i])) return static_cast<KeyCode>(i);
    return std::nullopt;
}

} // namespace platform
