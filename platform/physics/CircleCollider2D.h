#pragma once
// A circle collider of `radius` (local units) around the offset; the larger of the x and y scales
// scales it.
#include "platform/physics/Collider2D.h"

namespace platform {

class CircleCollider2D : public Collider2D {
    NR_COMPONENT(CircleCollider2D, Collider2D)
public:
    float radius = 0.5f;

    void BuildShape(Vec2 scale, ColliderShape& out) const override;
    bool ShapeChangedSinceBuilt() const override {
        return built.value.radius != radius || built.value.offset != offset;
    }
    void MarkBuilt() override { built.value = {radius, offset}; }

private:
    struct Built {
        float radius = -1;
        Vec2 offset;
    };
    NotCopied<Built> built;
};

} // namespace platform
