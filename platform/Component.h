#pragma once
// Base of every behaviour attached to a scene object. The engine calls the virtuals below at fixed
// points of the object's life; the order is written down in platform/Lifecycle.h. A component is
// owned by its object and destroyed with it; hold a Ref<T> to it, never a raw pointer, across frames.
#include <string_view>

#include "platform/ComponentType.h"
#include "platform/Handle.h"
#include "platform/MessageArg.h"
#include "platform/Sequence.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;
class Collider3D;
class Sequence;
struct SequenceId;
namespace detail {
class LifecycleQueues;
class Scheduler;
} // namespace detail

enum class SendOptions { RequireReceiver, DontRequireReceiver };

class Component {
public:
    Component() = default;
    Component(const Component& other); // copies the enabled flag only; the engine sets the rest
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    virtual const ComponentType& GetType() const = 0;
    static const ComponentType& StaticType();

    // Components come from the engine's size-class pool (copied and destroyed often, like shots).
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    // --- lifecycle (see platform/Lifecycle.h for the order) ---
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Pointer over this object's collider (press, drag while held, release).
    virtual void OnMouseDown() {}
    virtual void OnMouseDrag() {}
    virtual void OnMouseUp() {}
    // 2D contacts and triggers; reach the components of both objects whose class declares them.
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    // 3D boxes (touch zones and a few movers).
    virtual void OnTriggerEnter(Collider3D& /*other*/) {}
    virtual void OnCollisionEnter(Collider3D& /*other*/) {}
    // No camera sees this object's renderer any more.
    virtual void OnBecameInvisible() {}
    virtual void OnBecameVisible() {}

    // --- state ---
    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;
    bool enabled() const { return enabledFlag; }
    void SetEnabled(bool on);
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyRequested; }
    SlotId Id() const { return id; }
    std::string_view TypeName() const { return GetType().name; }

    // --- look-ups on the own object ---
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // --- named messages ---
    void SendMessage(std::string_view name, const MessageArg& arg = {},
                     SendOptions options = SendOptions::RequireReceiver) const;
    void SendMessage(std::string_view name, SendOptions options) const { SendMessage(name, {}, options); }
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {},
                          SendOptions options = SendOptions::RequireReceiver) const;

    // --- delayed calls by method name (game seconds); run while this component exists ---
    void Invoke(std::string_view method, float delaySeconds);
    void CancelInvoke(std::string_view method);
    void CancelInvoke();
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

    // --- timed sequences; they end when the object is deactivated or destroyed ---
    SequenceId StartSequence(Sequence&& seq);
    // Starts a sequence registered as a named receiver; false when there is none by that name.
    bool StartSequence(std::string_view name, const MessageArg& arg = {});
    void StopSequence(SequenceId id);
    void StopAllSequences();

private:
    friend class Engine;
    friend class GameObject;
    friend class detail::LifecycleQueues; // keeps frameListIndex
    friend class detail::Scheduler;       // keeps pendingCalls
    GameObject* owner = nullptr;
    SlotId id;
    bool enabledFlag = true;
    bool awoken = false;
    bool enableCalled = false; // OnEnable ran and OnDisable has not
    bool startQueued = false;
    bool started = false;
    bool destroyRequested = false;
    uint32_t frameListIndex[3] = {~0u, ~0u, ~0u};
    mutable uint32_t pendingCalls = ~0u; // the scheduler's list of this component's delayed calls
};

// In the class body of every component: NR_COMPONENT(MyComponent, Component).
// Define `void MyComponent::Reflect(platform::TypeBuilder<MyComponent>& b)` in its .cpp to register
// receivers and fields (it may be empty).
#define NR_COMPONENT(Class, Base)                                                                  \
public:                                                                                            \
    using Super = Base;                                                                            \
    static const ::platform::ComponentType& StaticType() {                                         \
        static const ::platform::ComponentType& t = ::platform::MakeComponentType<Class, Base>(#Class); \
        return t;                                                                                  \
    }                                                                                              \
    const ::platform::ComponentType& GetType() const override { return StaticType(); }             \
    static void Reflect(::platform::TypeBuilder<Class>& b);                                        \
                                                                                                   \
private:

// False when the class inherits the call straight from Component, so it need never be made to it; a
// member hidden from us (private) counts as declared.
#define NR_DECLARES(C, fn)                                                                          \
    [] {                                                                                            \
        if constexpr (requires { &C::fn; })                                                         \
            return !std::is_same_v<decltype(&C::fn), decltype(&Component::fn)>;                     \
        else                                                                                        \
            return true;                                                                            \
    }()

template <class C, class Base> const ComponentType& MakeComponentType(const char* name) {
    static_assert(std::is_base_of_v<Component, C>, "a component class derives from Component");
    static_assert(std::is_base_of_v<Base, C>, "NR_COMPONENT names the direct base");
    auto* t = new ComponentType(); // lives for the process, like the class itself
    const ComponentType& baseType = Base::StaticType();
    t->messages = baseType.messages;
    t->fields = baseType.fields;
    t->callbacks = baseType.callbacks;
    t->name = name;
    t->base = &baseType;
    if constexpr (!std::is_abstract_v<C> && std::is_default_constructible_v<C>) {
        t->create = []() -> Component* { return new C(); };
        if constexpr (std::is_copy_constructible_v<C>) {
            t->clone = [](const Component& src) -> Component* { return new C(static_cast<const C&>(src)); };
        } else {
            t->clone = [](const Component& src) -> Component* {
                auto* c = new C();
                for (const auto& f : src.GetType().fields)
                    if (f.copy) f.copy(c, &src);
                return c;
            };
        }
    }
    if constexpr (!std::is_same_v<decltype(&C::Update), void (Component::*)()>) t->callbacks |= kCallUpdate;
    if constexpr (!std::is_same_v<decltype(&C::LateUpdate), void (Component::*)()>) t->callbacks |= kCallLateUpdate;
    if constexpr (!std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>) t->callbacks |= kCallFixedUpdate;
    if (NR_DECLARES(C, OnTriggerEnter2D)) t->callbacks |= kCallTriggerEnter2D;
    if (NR_DECLARES(C, OnTriggerStay2D)) t->callbacks |= kCallTriggerStay2D;
    if (NR_DECLARES(C, OnTriggerExit2D)) t->callbacks |= kCallTriggerExit2D;
    if (NR_DECLARES(C, OnCollisionEnter2D)) t->callbacks |= kCallCollisionEnter2D;
    if (NR_DECLARES(C, OnCollisionExit2D)) t->callbacks |= kCallCollisionExit2D;
    if (NR_DECLARES(C, OnTriggerEnter)) t->callbacks |= kCallTriggerEnter;
    if (NR_DECLARES(C, OnCollisionEnter)) t->callbacks |= kCallCollisionEnter;
    TypeBuilder<C> b(*t);
    C::Reflect(b);
    return *t;
}
#undef NR_DECLARES

template <class C>
template <auto M, class... A>
void TypeBuilder<C>::Call(typename MemberFnTraits<decltype(M)>::Class* c, A&&... a) {
    if constexpr (std::is_same_v<typename MemberFnTraits<decltype(M)>::Result, Sequence>) {
        c->StartSequence((c->*M)(std::forward<A>(a)...));
    } else {
        (c->*M)(std::forward<A>(a)...);
    }
}

template <class T> Ref<T>::Ref(const T* c) {
    if (c) id = c->Id();
}

} // namespace platform
