#pragma once
// A ray in world units: from origin along direction (any length; queries normalise it).
#include "platform/Math.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction.Normalized() * distance; }
};

} // namespace platform
