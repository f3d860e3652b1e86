#pragma once
// A scene object: name, tag, layer, active flag, transform and components. Created and destroyed
// only through the Engine (destruction is deferred to the end of the frame); hold an ObjectRef.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Transform.h"

namespace platform {

class GameObject {
public:
    std::string name;

    GameObject(const GameObject&) = delete;
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    Transform& transform() { return tf; }
    const Transform& transform() const { return tf; }
    SlotId Id() const { return id; }

    const std::string& tag() const { return tagName; }
    void SetTag(std::string_view t);
    bool CompareTag(std::string_view t) const { return tagName == t; }
    int layer = 0;

    bool activeSelf() const { return activeFlag; }
    bool activeInHierarchy() const;
    void SetActive(bool on);
    bool IsDestroyed() const { return destroyRequested; }

    template <class T, class... Args> T* AddComponent(Args&&... args);
    Component* AddComponent(const ComponentType& type);

    template <class T> T* GetComponent() const {
        for (const auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (!c->IsDestroyed())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    Component* GetComponentByTypeName(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The callback bits (CallbackBits) of its components' classes, or'ed: a call none declares can be
    // skipped for the whole object. May hold bits of a component on its way out.
    uint32_t ComponentCalls() const { return componentCalls; }

    void SendMessage(std::string_view name, const MessageArg& arg = {},
                     SendOptions options = SendOptions::RequireReceiver);
    void SendMessage(std::string_view name, SendOptions options) { SendMessage(name, {}, options); }
    void BroadcastMessage(std::string_view name, const MessageArg& arg = {},
                          SendOptions options = SendOptions::RequireReceiver);

    bool survivesSceneLoad() const;
    bool isPrototype() const { return prototype; }
    uint64_t sceneOrder() const { return order; }
    // Grows with each join of the roots or of a parent's children: siblings sort by it in scene order.
    uint64_t siblingOrder() const { return sibling; }

private:
    friend class Engine;
    explicit GameObject(std::string n) : name(std::move(n)), tf(*this) {}
    void AttachComponent(std::unique_ptr<Component> c);

    Transform tf;
    std::string tagName = "Untagged";
    SlotId id;
    uint64_t order = 0;
    uint64_t sibling = 0;
    uint32_t componentCalls = 0;
    bool activeFlag = true;
    bool destroyRequested = false;
    bool keepOnLoad = false;
    bool prototype = false;
    std::vector<std::unique_ptr<Component>> components;
};

template <class T, class... Args> T* GameObject::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* c : tf.children)
        if (auto* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    GetComponents<T>(out);
    for (Transform* c : tf.children) c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &tf; t; t = t->parent())
        if (auto* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T> T* Component::GetComponent() const { return owner->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner->GetComponentInChildren<T>(includeInactive);
}
inline Transform& Component::transform() const { return owner->transform(); }

} // namespace platform
