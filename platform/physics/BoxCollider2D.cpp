/*
 * Makes one box piece from the offset and size.
 */
#include "platform/physics/BoxCollider2D.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

void BoxCollider2D::Reflect(TypeBuilder<BoxCollider2D>& b) { b.Field<&BoxCollider2D::size>(); }

void BoxCollider2D::BuildShape(Vec2 scale, ColliderShape& out) const {
    // The offset keeps the sign of the scale, so mirroring moves the box to the other side; a size
    // takes only the magnitude.
    out.AddBox({offset.x * scale.x, offset.y * scale.y}, {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)});
}

} // namespace platform
