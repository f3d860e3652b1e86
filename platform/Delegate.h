#pragma once
// Listeners and listener lists. A Delegate is a function bound to a target component (held by
// handle: once the target is gone the call is skipped) or to nothing. Two delegates are equal when
// they call the same function on the same target. A DelegateList calls its listeners in order of
// subscription, duplicates included, over a snapshot taken when the raise begins.
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {

template <class... Args> class Delegate {
public:
    using Thunk = void (*)(Component*, Args...);

    Delegate() = default;

    // A method of a component: Delegate<>::Bind<&Screen::OnGameStart>(this).
    template <auto M, class C> static Delegate Bind(C* target) {
        Delegate d;
        d.target = target ? target->Id() : SlotId{};
        d.bound = true;
        d.thunk = [](Component* c, Args... a) { (static_cast<C*>(c)->*M)(a...); };
        return d;
    }
    // A free function: it keeps nothing of whoever subscribed it alive or reachable.
    template <auto F> static Delegate Free() {
        Delegate d;
        d.thunk = [](Component*, Args... a) { F(a...); };
        return d;
    }

    bool operator==(const Delegate& o) const { return thunk == o.thunk && target == o.target && bound == o.bound; }
    explicit operator bool() const { return thunk != nullptr; }

    // False when it is bound to a component that no longer exists (nothing is called then).
    bool operator()(Args... a) const {
        if (!thunk) return false;
        Component* c = nullptr;
        if (bound) {
            c = ResolveComponent(target);
            if (!c) return false;
        }
        thunk(c, a...);
        return true;
    }

private:
    Thunk thunk = nullptr;
    SlotId target;
    bool bound = false;
};

template <class... Args> class DelegateList {
public:
    using Listener = Delegate<Args...>;

    void Add(const Listener& d) { listeners.push_back(d); }
    // Removes the last equal listener; nothing when there is none.
    void Remove(const Listener& d) {
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it) {
            if (*it == d) {
                listeners.erase(std::next(it).base());
                return;
            }
        }
    }
    void Clear() { listeners.clear(); }
    bool Empty() const { return listeners.empty(); }
    size_t Count() const { return listeners.size(); }
    // Calls the listeners subscribed when the raise began; changes made meanwhile count from the next raise.
    void Raise(Args... a) const {
        if (listeners.empty()) return;
        std::vector<Listener> snapshot = listeners;
        for (const Listener& l : snapshot) l(a...);
    }
    const std::vector<Listener>& Listeners() const { return listeners; }

private:
    std::vector<Listener> listeners;
};

} // namespace platform
