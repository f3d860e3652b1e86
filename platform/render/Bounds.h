#pragma once
// An axis-aligned box in world units: centre and extents (half sizes).
#include "platform/Math.h"

namespace platform {

struct Bounds {
    Vec3 center;
    Vec3 extents;

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    Vec3 size() const { return extents * 2.0f; }
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    bool Contains(Vec3 p) const {
        Vec3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Overlap in x and y only: what a 2D camera's view test needs.
    bool Intersects2D(const Bounds& o) const {
        return std::fabs(center.x - o.center.x) <= extents.x + o.extents.x &&
               std::fabs(center.y - o.center.y) <= extents.y + o.extents.y;
    }
    void Encapsulate(Vec3 p) {
        Vec3 a = min(), b = max();
        a = {std::min(a.x, p.x), std::min(a.y, p.y), std::min(a.z, p.z)};
        b = {std::max(b.x, p.x), std::max(b.y, p.y), std::max(b.z, p.z)};
        *this = FromMinMax(a, b);
    }
    bool operator==(const Bounds&) const = default;
    void AppendTo(std::string& out) const { out += Str("Center: ", center, ", Extents: ", extents); }
};

} // namespace platform
