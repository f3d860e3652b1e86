/*
 * Supplies the non-template half of a scene object. Its storage comes from a size-class pool, and
 * it answers queries from its own fields and its parent chain. Tag and activity changes, component
 * attachment and messages go to the current Engine instead, with this object as the target.
 */
#include "platform/GameObject.h"

#include "platform/Engine.h"
#include "platform/SizeClassPool.h"

namespace platform {

GameObject::~GameObject() = default;

void* GameObject::operator new(std::size_t size) { return SizeClassPool::Allocate(size); }
void GameObject::operator delete(void* p, std::size_t size) noexcept { SizeClassPool::Free(p, size); }

void GameObject::SetTag(std::string_view t) {
    if (tagName == t) return;
    Engine::Current().SetObjectTag(*this, t);
}

bool GameObject::activeInHierarchy() const {
    // An object counts as active only if it and every ancestor are; one inactive parent is enough
    // for false.
    for (const Transform* t = &tf; t; t = t->parentTf)
        if (!t->object->activeFlag) return false;
    return true;
}

void GameObject::SetActive(bool on) { Engine::Current().SetObjectActive(*this, on); }

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) return nullptr;
    std::unique_ptr<Component> c(type.create());
    // Taken before the move, which leaves c empty.
    Component* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c) { Engine::Current().AddComponent(*this, std::move(c)); }

Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
    for (const auto& c : components) {
        if (c->IsDestroyed()) continue;
        // Walking the base chain lets a base type's name match a derived component.
        for (const ComponentType* t = &c->GetType(); t; t = t->base)
            if (t->name == typeName) return c.get();
    }
    return nullptr;
}

void GameObject::SendMessage(std::string_view n, const MessageArg& arg, SendOptions options) {
    Engine::Current().SendMessageTo(*this, n, arg, options, false);
}

void GameObject::BroadcastMessage(std::string_view n, const MessageArg& arg, SendOptions options) {
    Engine::Current().SendMessageTo(*this, n, arg, options, true);
}

// Only the root's flag counts; a child's own is not consulted.
bool GameObject::survivesSceneLoad() const { return tf.root()->object->keepOnLoad; }

} // namespace platform
