#pragma once
// The 3D box colliders of one physics system: axis-aligned boxes in world space, tested pairwise
// each step for enter calls only, and the 3D ray cast.
#include <cstdint>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/physics/ContactPairs.h"
#include "platform/physics/Physics3D.h"

namespace platform {

class Collider3D;

class Boxes3D {
public:
    void Add(Collider3D& c, uint32_t generation);
    // False when the collider was not registered.
    bool Remove(Collider3D& c);

    void FindPairs();
    RaycastHit3D Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const;

    // The collider in a slot; valid while registered.
    Collider3D* At(int32_t slot) const { return slots[size_t(slot)].ptr; }
    PairList& Pairs() { return pairs; }
    const std::vector<ContactEvent>& Events() const { return events; }

private:
    struct Slot {
        Ref<Collider3D> ref;
        Collider3D* ptr = nullptr; // valid while registered
        uint32_t gen = 0;
        bool used = false;
    };
    struct Box {
        int32_t slot;
        Vec3 lo, hi;
        SlotId object;
    };

    std::vector<Slot> slots;
    std::vector<int32_t> freeSlots;
    PairList pairs;

    // scratch, kept for its capacity
    std::vector<Box> boxes;
    std::vector<ContactPair> newPairs;
    std::vector<ContactEvent> events;
};

} // namespace platform
