/*
 * Makes one circle piece from the offset and radius.
 */
#include "platform/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

void CircleCollider2D::Reflect(TypeBuilder<CircleCollider2D>& b) { b.Field<&CircleCollider2D::radius>(); }

void CircleCollider2D::BuildShape(Vec2 scale, ColliderShape& out) const {
    // The radius takes one factor for both axes so the shape stays round: radius 0.5 at scale (2,
    // -3) becomes 1.5.
    out.AddCircle({offset.x * scale.x, offset.y * scale.y},
                  std::fabs(radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

} // namespace platform
