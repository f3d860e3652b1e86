#pragma once
// The name of a data member, from a pointer to it: MemberName<&Camera::orthographic>() is "orthographic".
// Lets a field be registered by its member alone; gcc and clang both spell the template argument as
// "&Class::member" in __PRETTY_FUNCTION__, and the static_assert stops the build if one ever does not.
#include <string_view>

namespace platform {

template <auto M> constexpr std::string_view MemberName() {
    constexpr std::string_view f = __PRETTY_FUNCTION__;
    constexpr auto at = f.find("M = ");
    constexpr auto end = f.find_first_of(";]", at);
    constexpr auto begin = f.rfind("::", end) + 2;
    constexpr std::string_view name = f.substr(begin, end - begin);
    static_assert(at != std::string_view::npos && end != std::string_view::npos && !name.empty() &&
                      name.find_first_of(" :&()<>*") == std::string_view::npos,
                  "this compiler spells member pointers differently: name the field explicitly");
    return name;
}

} // namespace platform
