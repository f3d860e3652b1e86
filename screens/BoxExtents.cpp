/*
 * Uses the lossy scale, which takes in the parents' scales, so nested objects are measured as they
 * stand in the world.
 */
#include "screens/BoxExtents.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"

using namespace platform;

Vec2 BoxHalfExtents(const GameObject* obj) {
    if (!obj) return {0, 0};
    const BoxCollider2D* box = obj->GetComponent<BoxCollider2D>();
    if (!box) return {0, 0};
    const Vec3 s = obj->transform().lossyScale();
    // fabs keeps a mirrored object's extents positive: size 4 at scale -2 gives 4.
    return {std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f};
}
