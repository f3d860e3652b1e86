#pragma once
// Handles to scene objects and components that read as null once their target is destroyed
// (slot index plus generation). Hold these, never raw pointers, across frames.
#include <cstdint>
#include <functional>

namespace platform {

class GameObject;
class Component;

struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 never names a live slot
    constexpr bool operator==(const SlotId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

GameObject* ResolveObject(SlotId id);
Component* ResolveComponent(SlotId id);

// A scene object that may be gone; Get() is null then.
class ObjectRef {
public:
    ObjectRef() = default;
    ObjectRef(std::nullptr_t) {}
    ObjectRef(const GameObject* obj);
    ObjectRef(const GameObject& obj) : ObjectRef(&obj) {}

    GameObject* Get() const { return ResolveObject(id); }
    GameObject* operator->() const { return Get(); }
    GameObject& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const ObjectRef& o) const { return id == o.id; }
    bool operator==(const GameObject* o) const { return Get() == o; }
    SlotId Id() const { return id; }

private:
    SlotId id;
};

// A component of type T (or a subclass) that may be gone.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* c);
    template <class U>
        requires std::is_base_of_v<T, U>
    Ref(const Ref<U>& o) : id(o.Id()) {}

    T* Get() const { return static_cast<T*>(ResolveComponent(id)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return id == o.id; }
    bool operator==(const T* o) const { return Get() == o; }
    SlotId Id() const { return id; }
    static Ref FromId(SlotId id) { Ref r; r.id = id; return r; }

private:
    SlotId id;
};

} // namespace platform

template <> struct std::hash<platform::SlotId> {
    size_t operator()(const platform::SlotId& s) const noexcept {
        return std::hash<uint64_t>()((uint64_t(s.generation) << 32) | s.index);
    }
};
