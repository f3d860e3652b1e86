#pragma once
// Queries against the 3D box colliders of the current Engine (current transforms, triggers included).
#include <limits>

#include "platform/Math.h"
#include "platform/Ray.h"
#include "platform/physics/Physics2D.h"

namespace platform {

class Collider3D;
class GameObject;

struct RaycastHit3D {
    Collider3D* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0; // along the normalised direction
    explicit operator bool() const { return collider != nullptr; }
};

class Physics3D {
public:
    // The nearest box the ray enters within maxDistance; boxes it starts inside are not hit.
    static RaycastHit3D Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);
};

} // namespace platform
