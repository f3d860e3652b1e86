#pragma once
// A half-line in world space: origin plus a unit direction (world units).
#include "platform/Math.h"

namespace platform {

struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
    void AppendTo(std::string& out) const { out += Str("Origin: ", origin, ", Dir: ", direction); }
};

} // namespace platform
