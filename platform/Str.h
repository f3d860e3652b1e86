#pragma once
// Str(a, b, ...) joins values into one text the way the game's log lines print them:
// ints in decimal, floats in their shortest round-trip form, bools as True/False.
#include <charconv>
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

inline void AppendTo(std::string& out, std::string_view s) { out.append(s); }
inline void AppendTo(std::string& out, const char* s) { out.append(s ? s : ""); }
inline void AppendTo(std::string& out, const std::string& s) { out.append(s); }
inline void AppendTo(std::string& out, char c) { out.push_back(c); }
inline void AppendTo(std::string& out, bool b) { out.append(b ? "True" : "False"); }
template <std::integral T>
    requires(!std::is_same_v<T, bool> && !std::is_same_v<T, char>)
void AppendTo(std::string& out, T v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}
template <std::floating_point T> void AppendTo(std::string& out, T v) {
    char buf[40];
    auto r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(v));
    out.append(buf, r.ptr);
}
template <class T>
    requires requires(const T& t, std::string& s) { t.AppendTo(s); }
void AppendTo(std::string& out, const T& v) {
    v.AppendTo(out);
}

template <class... Args> std::string Str(const Args&... args) {
    std::string out;
    (AppendTo(out, args), ...);
    return out;
}

} // namespace platform
