/*
 * Passes a ray to the current engine's physics system; without a system the hit stays empty and
 * tests false.
 */
#include "platform/physics/Physics3D.h"

#include "platform/physics/PhysicsSystem.h"

namespace platform {

RaycastHit3D Physics3D::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Raycast3D(ray, maxDistance, uint32_t(layerMask)) : RaycastHit3D{};
}

} // namespace platform
