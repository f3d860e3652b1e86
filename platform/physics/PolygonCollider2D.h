#pragma once
// A polygon collider: the outline `points` (local units, either winding, convex or not, no
// self-crossings), moved by the offset. Concave outlines are split into triangles.
#include <vector>

#include "platform/physics/Collider2D.h"

namespace platform {

class PolygonCollider2D : public Collider2D {
    NR_COMPONENT(PolygonCollider2D, Collider2D)
public:
    std::vector<Vec2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

    void BuildShape(Vec2 scale, ColliderShape& out) const override;
    bool ShapeChangedSinceBuilt() const override {
        return built.value.points != points || built.value.offset != offset;
    }
    void MarkBuilt() override { built.value = {points, offset}; }

private:
    struct Built {
        std::vector<Vec2> points;
        Vec2 offset;
    };
    NotCopied<Built> built;
};

} // namespace platform
