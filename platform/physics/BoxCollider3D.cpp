/*
 * Turns the local center and size into a world-space box.
 */
#include "platform/physics/BoxCollider3D.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace platform {

void BoxCollider3D::Reflect(TypeBuilder<BoxCollider3D>& b) {
    b.Field<&BoxCollider3D::center>().Field<&BoxCollider3D::size>();
}

Bounds3D BoxCollider3D::bounds() const {
    const Transform& t = transform();
    Vec3 s = t.lossyScale();
    Vec3 half = Vec3::Scale(size, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
    // The scale is already positive here, so this covers a negative size field, which would
    // otherwise put min() above max().
    half = {std::fabs(half.x), std::fabs(half.y), std::fabs(half.z)};
    return {t.TransformPoint(center), half};
}

} // namespace platform
