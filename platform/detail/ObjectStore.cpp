/*
 * Maps slot handles to game objects and components. A handle pairs an index with the generation
 * its slot had when filled; releasing a slot advances the generation, so old handles stop matching
 * when the index is reused. Objects are owned by their slots, while components are only pointed
 * to.
 */
#include "platform/detail/ObjectStore.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "platform/GameObject.h"

namespace platform::detail {
namespace {
void NextGeneration(uint32_t& g) {
    // After 0xFFFFFFFF the counter wraps to 0 and is moved on to 1.
    if (++g == 0) g = 1; // 0 never names a live slot
}
} // namespace

ObjectStore::ObjectStore() {
    objects.reserve(1024);
    comps.reserve(4096);
}

ObjectStore::~ObjectStore() { Clear(); }

// Takes ownership of obj. The most recently freed slot is reused first, and the table grows only
// when none is free.
SlotId ObjectStore::AddObject(GameObject* obj) {
    uint32_t index;
    if (!freeObjects.empty()) {
        index = freeObjects.back();
        freeObjects.pop_back();
    } else {
        index = static_cast<uint32_t>(objects.size());
        objects.emplace_back();
        // Every slot may come free at once: the free list grows with the slots, never on a release.
        if (freeObjects.capacity() < objects.capacity()) freeObjects.reserve(objects.capacity());
    }
    objects[index].obj.reset(obj);
    ++live;
    // A reused slot had its generation advanced on release, so this handle differs from the
    // earlier ones with the same index.
    return {index, objects[index].generation};
}

SlotId ObjectStore::AddComponent(Component* c) {
    uint32_t index;
    if (!freeComps.empty()) {
        index = freeComps.back();
        freeComps.pop_back();
    } else {
        index = static_cast<uint32_t>(comps.size());
        comps.emplace_back();
        if (freeComps.capacity() < comps.capacity()) freeComps.reserve(comps.capacity());
    }
    // Stored without ownership; FreeComponent just clears the pointer and deletes nothing.
    comps[index].c = c;
    return {index, comps[index].generation};
}

GameObject* ObjectStore::Object(SlotId id) const {
    // Generation 0 marks a null handle; the range test must come before the slot is read.
    if (id.generation == 0 || id.index >= objects.size()) return nullptr;
    const ObjectSlot& s = objects[id.index];
    return s.generation == id.generation ? s.obj.get() : nullptr;
}

Component* ObjectStore::ComponentAt(SlotId id) const {
    if (id.generation == 0 || id.index >= comps.size()) return nullptr;
    const ComponentSlot& s = comps[id.index];
    return s.generation == id.generation ? s.c : nullptr;
}

void ObjectStore::FreeComponent(SlotId id) {
    assert(ComponentAt(id) && "FreeComponent: the slot is not live");
    comps[id.index].c = nullptr;
    NextGeneration(comps[id.index].generation);
    freeComps.push_back(id.index);
}

// Hands ownership to the caller, so the object lives until the returned pointer is dropped, though
// its handle is already dead.
std::unique_ptr<GameObject> ObjectStore::ReleaseObject(SlotId id) {
    assert(Object(id) && "FreeObject: the slot is not live");
    ObjectSlot& s = objects[id.index];
    NextGeneration(s.generation);
    freeObjects.push_back(id.index);
    --live;
    // The generation moves first: handles read as null while the destructors run.
    return std::move(s.obj);
}

void ObjectStore::RemoveRoot(const GameObject* obj) {
    auto it = std::find(roots.begin(), roots.end(), obj);
    // erase keeps the remaining roots in order; an object that is not a root changes nothing.
    if (it != roots.end()) roots.erase(it);
}

void ObjectStore::Clear() {
    std::vector<std::pair<int, uint32_t>> order;
    for (uint32_t i = 0; i < objects.size(); ++i) {
        if (!objects[i].obj) continue;
        int depth = 0;
        // Counts the ancestors: a root has depth 0, its child 1, a grandchild 2.
        for (const Transform* t = objects[i].obj->transform().parent(); t; t = t->parent()) ++depth;
        order.emplace_back(depth, i);
    }
    // Deepest first, so children are destroyed before their parents; objects of equal depth go in
    // slot order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [_, i] : order) objects[i].obj.reset();
    objects.clear();
    freeObjects.clear();
    comps.clear();
    freeComps.clear();
    roots.clear();
    live = 0;
}

} // namespace platform::detail
