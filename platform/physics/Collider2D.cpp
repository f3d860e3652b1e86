/*
 * Registers a 2D collider with the physics system while it is enabled, and answers bounds and
 * point questions straight from its transform. Those answers build a new shape on each call, so
 * they cost more than reading a stored one but need no registration.
 */
#include "platform/physics/Collider2D.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

namespace {

// The shape at the transform's current pose, computed afresh (the collider may not be registered).
bool CurrentShape(const Collider2D& c, ColliderShape& shape, b2Transform& xf) {
    const Transform& t = c.transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    // Tested before building, so a NaN or infinite position or scale never reaches the shape;
    // callers treat false as having no shape.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    c.BuildShape({s.x, s.y}, shape);
    xf.p.Set(p.x, p.y);
    xf.q = RotationOf(t.rotation());
    return true;
}

} // namespace

void Collider2D::Reflect(TypeBuilder<Collider2D>& b) {
    b.Field<&Collider2D::offset>().Field<&Collider2D::isTrigger>();
}

void Collider2D::OnEnable() { Engine::Current().Get<PhysicsSystem>().AddCollider(*this); }

void Collider2D::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->RemoveCollider(*this, true);
}

Collider2D::~Collider2D() {
    // Covers a collider destroyed while still registered; after a normal disable the slot is 0 and
    // nothing happens.
    if (registered())
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->RemoveCollider(*this, false);
}

Bounds2D Collider2D::bounds() const {
    ColliderShape shape;
    b2Transform xf;
    if (!CurrentShape(*this, shape, xf) || shape.pieces.empty()) {
        // Without a usable shape the result is a zero-size box at the object's position.
        Vec3 p = transform().position();
        return {p.xy(), p.xy()};
    }
    // Box2D's polygon skin is left out, so the box fits the outline itself.
    b2AABB box = shape.ComputeAABB(xf, false);
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

bool Collider2D::OverlapPoint(Vec2 point) const {
    ColliderShape shape;
    b2Transform xf;
    return CurrentShape(*this, shape, xf) && shape.TestPoint(xf, b2Vec2(point.x, point.y));
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->AttachedBody(*this) : nullptr;
}

} // namespace platform
