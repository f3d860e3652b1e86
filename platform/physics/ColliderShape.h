#pragma once
// The convex pieces of one collider as Box2D shapes, in its object's frame with the object's scale
// already applied (world units). Built by the collider classes; owned by the physics system's slot.
#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <vector>

#include "platform/Math.h"

namespace platform {

struct ShapePiece {
    b2CircleShape circle;
    b2PolygonShape polygon;
    bool isCircle = true;
    const b2Shape& shape() const { return isCircle ? static_cast<const b2Shape&>(circle) : polygon; }
};

class ColliderShape {
public:
    std::vector<ShapePiece> pieces;

    void Clear() { pieces.clear(); }
    void AddCircle(Vec2 center, float radius);
    // An axis-aligned box of full size `size` around center (each side at least a tiny positive length).
    void AddBox(Vec2 center, Vec2 size);
    // Any simple polygon: one piece when convex with at most 8 corners, else its triangles.
    // False (and nothing added) when the outline has fewer than 3 distinct corners or no area.
    bool AddPolygon(const std::vector<Vec2>& points);

    bool IsSingleCircle() const { return pieces.size() == 1 && pieces[0].isCircle; }
    // The pieces moved into another frame (a body's), for fixtures of a child collider.
    ColliderShape Transformed(const b2Transform& xf) const;
    // withSkin adds Box2D's polygon skin, as its own overlap tests do.
    b2AABB ComputeAABB(const b2Transform& xf, bool withSkin = true) const;
    bool TestPoint(const b2Transform& xf, b2Vec2 p) const;

private:
    void AddConvex(const b2Vec2* v, int n);
};

// The z turn of a rotation as Box2D's rotation: the direction of the object's right vector (x and y
// turns, such as a mirror about y, are folded into it).
b2Rot RotationOf(const Quat& q);

// Ear clipping of a simple polygon given counter-clockwise; appends index triples. Exposed for tests.
void TriangulatePolygon(const std::vector<b2Vec2>& ccw, std::vector<int>& triangles);

} // namespace platform
