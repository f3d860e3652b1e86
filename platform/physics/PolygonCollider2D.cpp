/*
 * Builds a collider's shape from its outline points, and warns when that outline encloses no area.
 */
#include "platform/physics/PolygonCollider2D.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/ColliderShape.h"

namespace platform {

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& b) { b.Field<&PolygonCollider2D::points>(); }

void PolygonCollider2D::BuildShape(Vec2 scale, ColliderShape& out) const {
    std::vector<Vec2> world;
    world.reserve(points.size());
    // The offset is added before scaling, so it is scaled too: x 0.5 with offset 1 and scale 2
    // lands at 3.
    for (Vec2 p : points) world.push_back({(p.x + offset.x) * scale.x, (p.y + offset.y) * scale.y});
    if (!out.AddPolygon(world))
        Log::Warning("PolygonCollider2D of \"", gameObject().name, "\": the outline of ", points.size(),
                     " points has no area; it collides with nothing");
}

} // namespace platform
