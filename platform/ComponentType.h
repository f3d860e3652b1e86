#pragma once
// Per-class description of a component type: its name, base, factory, the named-message receivers
// and the designer fields it registers once. Built on first use; lives for the whole process.
#include <algorithm>
#include <concepts>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/MemberName.h"
#include "platform/MessageArg.h"

namespace platform {

class Component;
class Sequence;
struct LoadContext;
struct RemapContext;

enum CallbackBits : uint32_t {
    kCallUpdate = 1u << 0,
    kCallLateUpdate = 1u << 1,
    kCallFixedUpdate = 1u << 2,
    // contact and trigger calls the class declares; the others are never made to it
    kCallTriggerEnter2D = 1u << 3,
    kCallTriggerStay2D = 1u << 4,
    kCallTriggerExit2D = 1u << 5,
    kCallCollisionEnter2D = 1u << 6,
    kCallCollisionExit2D = 1u << 7,
    kCallTriggerEnter = 1u << 8,
    kCallCollisionEnter = 1u << 9,
};

struct MessageEntry {
    std::string name;
    // False when the argument does not fit the parameter.
    bool (*invoke)(Component*, const MessageArg&) = nullptr;
    const char* paramType = nullptr; // nullptr: no parameter
    bool startsSequence = false;
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    bool (*load)(Component*, const nlohmann::json&, LoadContext&) = nullptr;
    void (*remap)(Component*, RemapContext&) = nullptr; // references to fix up after cloning; may be null
    void (*copy)(Component* dst, const Component* src) = nullptr;
};

class ComponentType {
public:
    std::string name;
    const ComponentType* base = nullptr;
    Component* (*create)() = nullptr;
    Component* (*clone)(const Component&) = nullptr;
    uint32_t callbacks = 0;
    std::vector<MessageEntry> messages; // sorted by name
    std::vector<FieldInfo> fields;

    const MessageEntry* FindMessage(std::string_view n) const {
        auto it = std::lower_bound(messages.begin(), messages.end(), n,
                                   [](const MessageEntry& e, std::string_view k) { return e.name < k; });
        return it != messages.end() && it->name == n ? &*it : nullptr;
    }
    const FieldInfo* FindField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
    bool IsA(const ComponentType& other) const {
        for (const ComponentType* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
};

template <class T> struct MemberFnTraits;
template <class C, class R> struct MemberFnTraits<R (C::*)()> {
    using Class = C;
    using Result = R;
    using Param = void;
};
template <class C, class R, class P> struct MemberFnTraits<R (C::*)(P)> {
    using Class = C;
    using Result = R;
    using Param = P;
};

template <class T> const char* ParamTypeName() {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, int>) return "int";
    else if constexpr (std::is_same_v<U, float>) return "float";
    else if constexpr (std::is_same_v<U, bool>) return "bool";
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>) return "string";
    else if constexpr (std::is_same_v<U, Vec3> || std::is_same_v<U, Vec2>) return "vector";
    else if constexpr (std::is_same_v<U, Rect>) return "area";
    else if constexpr (std::is_same_v<U, GameObject*>) return "scene object";
    else if constexpr (std::is_same_v<U, Transform*>) return "transform";
    else if constexpr (std::is_same_v<U, const Template*>) return "template";
    else return "component";
}

// Passed to a component class's Reflect() to register its receivers and fields.
template <class C> class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : type(t) {}

    // A receiver of the named message `name`: a method with no parameter or one.
    template <auto M> TypeBuilder& Message(std::string_view name) {
        using Tr = MemberFnTraits<decltype(M)>;
        MessageEntry e;
        e.name = std::string(name);
        e.startsSequence = std::is_same_v<typename Tr::Result, Sequence>;
        if constexpr (std::is_void_v<typename Tr::Param>) {
            e.invoke = [](Component* c, const MessageArg&) {
                Call<M>(static_cast<typename Tr::Class*>(c));
                return true;
            };
        } else {
            e.paramType = ParamTypeName<typename Tr::Param>();
            e.invoke = [](Component* c, const MessageArg& a) {
                auto v = ConvertArg<typename Tr::Param>(a);
                if (!v) return false;
                Call<M>(static_cast<typename Tr::Class*>(c), *v);
                return true;
            };
        }
        auto it = std::lower_bound(type.messages.begin(), type.messages.end(), e.name,
                                   [](const MessageEntry& x, const std::string& k) { return x.name < k; });
        if (it != type.messages.end() && it->name == e.name) *it = std::move(e); // a subclass's receiver wins
        else type.messages.insert(it, std::move(e));
        return *this;
    }

    // A designer field; the codec for its type comes from platform/Fields.h. Its data name is the
    // member's name unless given.
    template <auto F> TypeBuilder& Field(std::string_view name);
    template <auto F> TypeBuilder& Field() { return Field<F>(MemberName<F>()); }

    ComponentType& type;

private:
    template <auto M, class... A> static void Call(typename MemberFnTraits<decltype(M)>::Class* c, A&&... a);
};

} // namespace platform
