/*
 * Carries a message argument as a kind tag plus one field per possible type, and unpacks it on the
 * receiving side. The constructors convert implicitly, so a sender passes a plain value and
 * overload resolution sets the tag. ConvertArg then picks a branch at compile time from the
 * parameter type and checks the tag at run time, returning an empty optional on a mismatch.
 */
#pragma once
// The one optional argument of a named message, and how it converts to a receiver's parameter:
// a receiver without a parameter ignores the argument; an int receiver takes a float truncated
// towards zero; a float receiver takes an int; a component receiver takes a component of its type.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/Math.h"

namespace platform {

// Declarations are enough here, but a component type must be complete where ConvertArg is
// instantiated for it, since dynamic_cast needs its definition.
class GameObject;
class Component;
class Transform;
class Template;

enum class ArgKind { None, Int, Float, Bool, String, Vector, Area, Object, Transform, Template, Component };

const char* ArgKindName(ArgKind kind);

struct MessageArg {
    // Says which field below is meaningful; the others keep their defaults.
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    // Only a view: the sender's text must outlive every use of this argument.
    std::string_view s;
    Vec3 v;
    Rect r;
    GameObject* object = nullptr;
    Transform* transform = nullptr;
    const Template* tmpl = nullptr;
    Component* component = nullptr;

    MessageArg() = default;
    MessageArg(int x) : kind(ArgKind::Int), i(x) {}
    MessageArg(float x) : kind(ArgKind::Float), f(x) {}
    // Lets a literal such as 1.5 be passed; without it, the int, float and bool overloads would be
    // equally good and the call ambiguous.
    MessageArg(double x) : kind(ArgKind::Float), f(static_cast<float>(x)) {}
    MessageArg(bool x) : kind(ArgKind::Bool), b(x) {}
    MessageArg(std::string_view x) : kind(ArgKind::String), s(x) {}
    // Without this overload a string literal would turn into a bool, because the built-in pointer
    // conversion beats the one to string_view.
    MessageArg(const char* x) : kind(ArgKind::String), s(x) {}
    MessageArg(const std::string& x) : kind(ArgKind::String), s(x) {}
    MessageArg(Vec3 x) : kind(ArgKind::Vector), v(x) {}
    // Shares the Vector kind with z = 0, so a Vec2 sent can be received as a Vec3 and the reverse,
    // which drops z.
    MessageArg(Vec2 x) : kind(ArgKind::Vector), v(x) {}
    MessageArg(Rect x) : kind(ArgKind::Area), r(x) {}
    MessageArg(GameObject* x) : kind(ArgKind::Object), object(x) {}
    MessageArg(Transform* x) : kind(ArgKind::Transform), transform(x) {}
    MessageArg(const Template* x) : kind(ArgKind::Template), tmpl(x) {}
    MessageArg(Component* x) : kind(ArgKind::Component), component(x) {}
};

// ConvertArg<P>(arg): the value a receiver with parameter P gets, or none when it does not fit.
template <class P> std::optional<P> ConvertArg(const MessageArg& a);

template <class P> std::optional<P> ConvertArg(const MessageArg& a) {
    using T = std::remove_cvref_t<P>;
    if constexpr (std::is_same_v<T, int>) {
        if (a.kind == ArgKind::Int) return a.i;
        if (a.kind == ArgKind::Float) return static_cast<int>(a.f); // truncates towards zero
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, float>) {
        if (a.kind == ArgKind::Float) return a.f;
        if (a.kind == ArgKind::Int) return static_cast<float>(a.i);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, bool>) {
        // No numeric conversion here: an int 1 does not fit a bool receiver.
        if (a.kind == ArgKind::Bool) return a.b;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string_view>) {
        if (a.kind == ArgKind::String) return a.s;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, std::string>) {
        // Makes an owned copy, unlike the string_view branch, whose result still points at the
        // sender's text.
        if (a.kind == ArgKind::String) return std::string(a.s);
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        if (a.kind == ArgKind::Vector) return a.v;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        if (a.kind == ArgKind::Vector) return a.v.xy();
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Rect>) {
        if (a.kind == ArgKind::Area) return a.r;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, GameObject*>) {
        // A null pointer still fits: the optional then holds null, which differs from an empty
        // one.
        if (a.kind == ArgKind::Object) return a.object;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, Transform*>) {
        if (a.kind == ArgKind::Transform) return a.transform;
        return std::nullopt;
    } else if constexpr (std::is_same_v<T, const Template*>) {
        if (a.kind == ArgKind::Template) return a.tmpl;
        return std::nullopt;
    } else if constexpr (std::is_pointer_v<T> && std::is_base_of_v<Component, std::remove_pointer_t<T>>) {
        if (a.kind != ArgKind::Component) return std::nullopt;
        // Null is accepted for any component type, and must be handled before the cast, whose null
        // result means a wrong type.
        if (!a.component) return static_cast<T>(nullptr);
        auto* c = dynamic_cast<T>(a.component);
        if (!c) return std::nullopt;
        return c;
    } else {
        // The condition depends on T, so it fails only when this branch is instantiated, not
        // whenever the header is read.
        static_assert(sizeof(T) == 0, "unsupported message parameter type");
    }
}

} // namespace platform
