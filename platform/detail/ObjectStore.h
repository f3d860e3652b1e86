#pragma once
// The engine's slots for scene objects and components: a slot index plus a generation names each,
// so handles read as null once their target is freed. Freed slots are reused from free lists.
// The store owns the objects (and so their components) and keeps the roots in scene order.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Handle.h"

namespace platform {
class GameObject;
class Component;
} // namespace platform

namespace platform::detail {

class ObjectStore {
public:
    ObjectStore();
    ~ObjectStore();
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    // Takes ownership; the returned id is the object's for its lifetime.
    SlotId AddObject(GameObject* obj);
    SlotId AddComponent(Component* c);
    GameObject* Object(SlotId id) const;
    Component* ComponentAt(SlotId id) const;
    // The component's slot goes to the free list; its memory stays with its object.
    void FreeComponent(SlotId id);
    // Deletes the object (its children must be freed already).
    void FreeObject(SlotId id) { ReleaseObject(id); }
    // The same, the object handed back to die in the caller's hands (its handles already read null).
    std::unique_ptr<GameObject> ReleaseObject(SlotId id);
    // Deletes every object without lifecycle calls, deepest first, so no destructor meets a freed parent.
    void Clear();
    size_t Live() const { return live; }

    std::vector<GameObject*>& Roots() { return roots; }
    const std::vector<GameObject*>& Roots() const { return roots; }
    void RemoveRoot(const GameObject* obj);

private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* c = nullptr;
        uint32_t generation = 1;
    };

    std::vector<ObjectSlot> objects;
    std::vector<uint32_t> freeObjects;
    std::vector<ComponentSlot> comps;
    std::vector<uint32_t> freeComps;
    std::vector<GameObject*> roots; // in scene order
    size_t live = 0;
};

} // namespace platform::detail
