/*
 * Answers point, circle and ray queries by scanning all collider slots in order. Each query
 * refreshes the slots first, passes over those that are unused, not valid or outside the layer
 * mask, and then tests the real shapes. The overlap queries gather hits and sort them by z, while
 * the ray cast keeps only the nearest one.
 */
#include "platform/physics/ColliderQueries.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSlots.h"

namespace platform {

void ColliderQueries::OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    slots.RefreshAll(false);
    b2Vec2 p(point.x, point.y);
    std::vector<std::pair<float, Collider2D*>> hits;
    for (const ColliderSlot& s : slots.colliders) {
        if (!s.used || !s.valid || !((layerMask >> s.layer) & 1u)) continue;
        // A cheap box check that spares most colliders the exact shape test.
        if (p.x < s.aabb.lowerBound.x || p.x > s.aabb.upperBound.x || p.y < s.aabb.lowerBound.y ||
            p.y > s.aabb.upperBound.y)
            continue;
        if (s.shape.TestPoint(s.xf, p)) hits.push_back({s.z, s.ref.Get()});
    }
    // A stable sort keeps slot order among equal z values. Only this call's hits are sorted;
    // entries already in out stay where they are.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& h : hits) out.push_back(h.second);
}

void ColliderQueries::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    slots.RefreshAll(false);
    b2CircleShape q;
    q.m_radius = std::max(0.0f, radius);
    b2Transform xf(b2Vec2(center.x, center.y), b2Rot(0));
    b2AABB box;
    q.ComputeAABB(&box, xf, 0);
    std::vector<std::pair<float, Collider2D*>> hits;
    for (const ColliderSlot& s : slots.colliders) {
        if (!s.used || !s.valid || !((layerMask >> s.layer) & 1u) || !b2TestOverlap(box, s.aabb)) continue;
        for (const ShapePiece& piece : s.shape.pieces) {
            if (b2TestOverlap(&q, 0, &piece.shape(), 0, xf, s.xf)) {
                hits.push_back({s.z, s.ref.Get()});
                // One overlapping piece is enough; going on could list the same collider several
                // times.
                break;
            }
        }
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& h : hits) out.push_back(h.second);
}

RaycastHit2D ColliderQueries::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    Vec2 dir = direction.Normalized();
    if (dir.SqrLength() == 0 || !(distance > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return hit;
    // The cap keeps the ray's end point finite when the caller passes an infinite distance.
    const float length = std::min(distance, 1e6f);
    slots.RefreshAll(false);
    b2RayCastInput in;
    in.p1.Set(origin.x, origin.y);
    in.p2.Set(origin.x + dir.x * length, origin.y + dir.y * length);
    in.maxFraction = 1;
    // Hit fractions lie between 0 and 1, so 2 lets the first hit win.
    float best = 2;
    for (const ColliderSlot& s : slots.colliders) {
        if (!s.used || !s.valid || !((layerMask >> s.layer) & 1u)) continue;
        for (const ShapePiece& piece : s.shape.pieces) {
            b2RayCastOutput o;
            if (!piece.shape().RayCast(&o, in, s.xf, 0) || o.fraction >= best) continue;
            best = o.fraction;
            hit.collider = s.ref.Get();
            hit.rigidbody = s.body >= 0 ? slots.bodies[size_t(s.body)].ref.Get() : nullptr;
            hit.fraction = o.fraction;
            hit.distance = o.fraction * length;
            hit.point = origin + dir * hit.distance;
            hit.normal = {o.normal.x, o.normal.y};
        }
    }
    // Restates the fraction against the distance asked for instead of the capped one: with 4e6
    // asked, a hit at 500000 has fraction 0.5 on the ray but reports 0.125. An infinite distance
    // reports 0.
    if (hit.collider) hit.fraction = std::isfinite(distance) ? hit.distance / distance : 0;
    return hit;
}

} // namespace platform
