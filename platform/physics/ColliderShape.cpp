/*
 * Turns circles, boxes and outlines into convex Box2D pieces, and moves, bounds and point-tests
 * them. AddPolygon prunes an outline and puts it in counter-clockwise order, then passes it to
 * AddConvex whole if it is convex and small enough, or as triangles from TriangulatePolygon.
 * AddConvex falls back to AddBox when corners lie too close together.
 */
#include "platform/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Box2D welds corners closer than half its linear slop and quietly turns a degenerate outline into
// a 1 x 1 box; we never hand it one. Shapes smaller than this are kept as a tiny box instead.
constexpr float kMinEdge = 0.004f;
constexpr float kMinHalf = 0.0005f;

// Twice the signed area of the triangle o, a, b, positive for a left turn: (0,0), (1,0), (0,1)
// gives 1.
float Cross(b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise corners; the modulo joins the last corner to the
// first.
float SignedArea(const std::vector<b2Vec2>& v) {
    float a = 0;
    for (size_t i = 0, n = v.size(); i < n; ++i) {
        const b2Vec2& p = v[i];
        const b2Vec2& q = v[(i + 1) % n];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

bool IsConvex(const std::vector<b2Vec2>& ccw) {
    const size_t n = ccw.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(ccw[i], ccw[(i + 1) % n], ccw[(i + 2) % n]) < 0) return false;
    return true;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so a corner touching a
// candidate ear blocks it.
bool PointInTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

} // namespace

void ColliderShape::AddCircle(Vec2 center, float radius) {
    ShapePiece p;
    p.isCircle = true;
    p.circle.m_p.Set(center.x, center.y);
    p.circle.m_radius = std::max(0.0f, radius);
    pieces.push_back(p);
}

void ColliderShape::AddBox(Vec2 center, Vec2 size) {
    ShapePiece p;
    p.isCircle = false;
    // The floor applies per axis: a size of zero still gives a box 0.001 across.
    float hx = std::max(std::fabs(size.x) * 0.5f, kMinHalf);
    float hy = std::max(std::fabs(size.y) * 0.5f, kMinHalf);
    p.polygon.SetAsBox(hx, hy, b2Vec2(center.x, center.y), 0.0f);
    pieces.push_back(p);
}

void ColliderShape::AddConvex(const b2Vec2* v, int n) {
    // All pairs are measured, not just neighbours, since corners that are not adjacent can also be
    // close enough to be welded.
    float minEdge = 1e30f;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j) minEdge = std::min(minEdge, b2Distance(v[i], v[j]));
    if (minEdge < kMinEdge) {
        // The piece becomes its bounding box: corners (0,0), (1,0), (0,0.002) have a shortest gap
        // of 0.002, so they give a 1 by 0.002 box centred on (0.5, 0.001).
        b2Vec2 lo = v[0], hi = v[0];
        for (int i = 1; i < n; ++i) {
            lo = b2Min(lo, v[i]);
            hi = b2Max(hi, v[i]);
        }
        AddBox({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f}, {hi.x - lo.x, hi.y - lo.y});
        return;
    }
    ShapePiece p;
    p.isCircle = false;
    p.polygon.Set(v, n);
    pieces.push_back(p);
}

bool ColliderShape::AddPolygon(const std::vector<Vec2>& points) {
    std::vector<b2Vec2> v;
    v.reserve(points.size());
    for (Vec2 q : points) {
        b2Vec2 b(q.x, q.y);
        if (!std::isfinite(b.x) || !std::isfinite(b.y)) return false;
        // The limit is a squared distance, so points within about 1e-6 of the last kept one are
        // treated as repeats.
        if (!v.empty() && b2DistanceSquared(v.back(), b) < 1e-12f) continue;
        v.push_back(b);
    }
    while (v.size() > 1 && b2DistanceSquared(v.front(), v.back()) < 1e-12f) v.pop_back();
    // Drop corners on a straight line: they add nothing and break the ear test.
    for (size_t i = 0; v.size() >= 3 && i < v.size();) {
        size_t n = v.size();
        // After an erase the index stays put, because the next corner has moved into this place.
        if (std::fabs(Cross(v[(i + n - 1) % n], v[i], v[(i + 1) % n])) < 1e-9f) v.erase(v.begin() + long(i));
        else ++i;
    }
    if (v.size() < 3) return false;
    float area = SignedArea(v);
    if (std::fabs(area) < 1e-9f) return false;
    // The convexity test and the ear clipper both read a left turn as an outward corner, so
    // clockwise outlines are reversed first.
    if (area < 0) std::reverse(v.begin(), v.end());
    if (IsConvex(v) && v.size() <= static_cast<size_t>(b2_maxPolygonVertices)) {
        AddConvex(v.data(), static_cast<int>(v.size()));
        return true;
    }
    std::vector<int> tris;
    TriangulatePolygon(v, tris);
    if (tris.empty()) return false;
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        b2Vec2 t[3] = {v[size_t(tris[i])], v[size_t(tris[i + 1])], v[size_t(tris[i + 2])]};
        AddConvex(t, 3);
    }
    return true;
}

void TriangulatePolygon(const std::vector<b2Vec2>& ccw, std::vector<int>& triangles) {
    std::vector<int> idx(ccw.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = static_cast<int>(i);
    // Each pass removes a corner or breaks out, so this count is only a backstop against endless
    // looping.
    size_t guard = idx.size() * idx.size() + 8;
    while (idx.size() > 3 && guard-- > 0) {
        const size_t n = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int a = idx[(i + n - 1) % n], b = idx[i], c = idx[(i + 1) % n];
            if (Cross(ccw[size_t(a)], ccw[size_t(b)], ccw[size_t(c)]) <= 0) continue; // reflex corner
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                int k = idx[j];
                if (k == a || k == b || k == c) continue;
                if (PointInTriangle(ccw[size_t(k)], ccw[size_t(a)], ccw[size_t(b)], ccw[size_t(c)])) empty = false;
            }
            if (!empty) continue;
            // For a unit square listed from (0,0), the first ear is 3, 0, 1, since corner 2 lies
            // outside it; corners 1, 2, 3 remain and form the last triangle.
            triangles.insert(triangles.end(), {a, b, c});
            idx.erase(idx.begin() + long(i));
            clipped = true;
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what was clipped
    }
    // Also handles input that was a triangle from the start. If clipping stopped early, more than
    // three corners remain and they are dropped.
    if (idx.size() == 3) triangles.insert(triangles.end(), {idx[0], idx[1], idx[2]});
}

ColliderShape ColliderShape::Transformed(const b2Transform& xf) const {
    ColliderShape out;
    out.pieces = pieces;
    for (ShapePiece& p : out.pieces) {
        if (p.isCircle) {
            p.circle.m_p = b2Mul(xf, p.circle.m_p);
        } else {
            b2Vec2 v[b2_maxPolygonVertices];
            for (int i = 0; i < p.polygon.m_count; ++i) v[i] = b2Mul(xf, p.polygon.m_vertices[i]);
            // Set is used instead of writing the vertices directly because it also recomputes the
            // normals and centroid.
            p.polygon.Set(v, p.polygon.m_count); // a rigid move keeps the corners apart
        }
    }
    return out;
}

b2Rot RotationOf(const Quat& q) {
    b2Rot r;
    r.SetIdentity();
    if (q.x == 0 && q.y == 0 && q.z == 0) return r;
    Vec3 right = q * Vec3{1, 0, 0};
    // Normalizing makes up for the length lost to tilt. A half turn about y sends right to (-1, 0,
    // 0), giving s = 0 and c = -1, the same as a half turn about z.
    float len = std::sqrt(right.x * right.x + right.y * right.y);
    if (!(len > 1e-6f)) return r; // turned edge-on: no meaningful 2D angle
    r.s = right.y / len;
    r.c = right.x / len;
    return r;
}

b2AABB ColliderShape::ComputeAABB(const b2Transform& xf, bool withSkin) const {
    b2AABB box;
    // With no pieces the result stays a single point at the frame's origin.
    box.lowerBound = xf.p;
    box.upperBound = xf.p;
    bool first = true;
    for (const ShapePiece& p : pieces) {
        b2AABB b;
        p.shape().ComputeAABB(&b, xf, 0);
        // Box2D widens polygon boxes by their radius, which is taken off again here; a circle's
        // radius is its real size and stays.
        if (!withSkin && !p.isCircle) {
            b2Vec2 r(p.polygon.m_radius, p.polygon.m_radius);
            b.lowerBound += r;
            b.upperBound -= r;
        }
        if (first) box = b;
        else box.Combine(b);
        first = false;
    }
    return box;
}

bool ColliderShape::TestPoint(const b2Transform& xf, b2Vec2 p) const {
    for (const ShapePiece& s : pieces)
        if (s.shape().TestPoint(xf, p)) return true;
    return false;
}

} // namespace platform
