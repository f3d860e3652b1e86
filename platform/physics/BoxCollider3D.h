#pragma once
// A 3D box: `center` and `size` in local units, scaled by the object's scale, rotation ignored.
#include "platform/physics/Collider3D.h"

namespace platform {

class BoxCollider3D : public Collider3D {
    NR_COMPONENT(BoxCollider3D, Collider3D)
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    Bounds3D bounds() const override;
};

} // namespace platform
