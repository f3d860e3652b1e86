#pragma once
// Point, circle and ray queries against the registered 2D colliders, triggers included, at their
// transforms' current pose (the geometry is refreshed first).
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/Physics2D.h"

namespace platform {

class Collider2D;
class PhysicsSlots;

class ColliderQueries {
public:
    explicit ColliderQueries(PhysicsSlots& slots) : slots(slots) {}

    // Hits are appended front-most (lowest z) first.
    void OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    void OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);

private:
    PhysicsSlots& slots;
};

} // namespace platform
