#pragma once
// Engine-side state inside a component that a copy (Instantiate, templates) must not take over:
// a copy starts from the default value.
namespace platform {

template <class T> struct NotCopied {
    T value{};
    NotCopied() = default;
    NotCopied(const NotCopied&) {}
    NotCopied& operator=(const NotCopied&) { return *this; }
};

} // namespace platform
