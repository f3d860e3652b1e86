#pragma once
// A box collider: `size` (full width and height, local units) around the offset, turned with the object.
#include "platform/physics/Collider2D.h"

namespace platform {

class BoxCollider2D : public Collider2D {
    NR_COMPONENT(BoxCollider2D, Collider2D)
public:
    Vec2 size{1, 1};

    void BuildShape(Vec2 scale, ColliderShape& out) const override;
    bool ShapeChangedSinceBuilt() const override { return built.value.size != size || built.value.offset != offset; }
    void MarkBuilt() override { built.value = {size, offset}; }

private:
    struct Built {
        Vec2 size, offset;
    };
    NotCopied<Built> built;
};

} // namespace platform
