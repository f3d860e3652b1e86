/*
 * Hands out collider and body slots by index and keeps each collider's world geometry up to date.
 * Freed indices go on a free list and are used again before the vectors grow. RefreshAll runs
 * RefreshGeometry over the used slots and stores the result in valid; on the way, fixturesDirty
 * and refilter are set to tell the Box2D side what to redo.
 */
#include "platform/physics/PhysicsSlots.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

int32_t PhysicsSlots::NewCollider() {
    int32_t i;
    if (!freeColliders.empty()) {
        i = freeColliders.back();
        freeColliders.pop_back();
    } else {
        // Growth can move every slot: an index survives this call, a reference to a slot may not.
        colliders.emplace_back();
        i = int32_t(colliders.size() - 1);
        // Every slot may come free at once: the free list grows with the slots, never on a removal.
        if (freeColliders.capacity() < colliders.capacity()) freeColliders.reserve(colliders.capacity());
    }
    ResetCollider(colliders[size_t(i)]);
    return i;
}

void PhysicsSlots::FreeCollider(int32_t i) {
    ResetCollider(colliders[size_t(i)]);
    freeColliders.push_back(i);
}

// Moves both vectors out before the slot is overwritten, then clears them and puts them back:
// clear keeps the capacity, which assigning a new slot alone would lose.
void PhysicsSlots::ResetCollider(ColliderSlot& s) {
    std::vector<ShapePiece> pieces = std::move(s.shape.pieces);
    std::vector<b2Fixture*> fixtures = std::move(s.fixtures);
    s = ColliderSlot{};
    pieces.clear();
    fixtures.clear();
    s.shape.pieces = std::move(pieces);
    s.fixtures = std::move(fixtures);
}

int32_t PhysicsSlots::NewBody() {
    int32_t i;
    if (!freeBodies.empty()) {
        i = freeBodies.back();
        freeBodies.pop_back();
    } else {
        bodies.emplace_back();
        i = int32_t(bodies.size() - 1);
    }
    bodies[size_t(i)] = BodySlot{};
    return i;
}

void PhysicsSlots::FreeBody(int32_t i) {
    bodies[size_t(i)] = BodySlot{};
    freeBodies.push_back(i);
}

// slot.value holds the index plus one, so an unregistered collider's 0 becomes -1.
int32_t PhysicsSlots::IndexOf(const Collider2D& c) { return c.slot.value - 1; }

Rigidbody2D* PhysicsSlots::AttachedBody(const Collider2D& c) const {
    if (!c.registered()) return nullptr;
    const ColliderSlot& s = colliders[size_t(IndexOf(c))];
    return s.body >= 0 ? bodies[size_t(s.body)].ref.Get() : nullptr;
}

bool PhysicsSlots::RefreshGeometry(ColliderSlot& s, Collider2D& c, bool step) {
    GameObject& go = c.gameObject();
    Transform& t = go.transform();
    // Neither moved nor changed since the last refresh: the geometry stands, the step's pose moves on.
    if (s.valid && s.tfVersion == t.Version() && c.isTrigger == s.trigger &&
        uint8_t(PhysicsSettings::ClampLayer(go.layer)) == s.layer && !c.ShapeChangedSinceBuilt()) {
        if (step) s.prevXf = s.xf;
        return true;
    }
    Vec3 p = t.position();
    Vec3 sc = t.lossyScale();
    if (!Finite(p) || !Finite(sc)) {
        // Warns once per bad spell: RefreshAll then stores false in valid and hasPrev is set, so
        // later steps at a bad pose stay silent.
        if (s.valid || !s.hasPrev) Log::Warning("Physics2D: collider of \"", go.name, "\" is at a non-finite pose; skipped");
        s.hasPrev = true;
        return false;
    }
    b2Vec2 scale(sc.x, sc.y);
    // The x and y scale is built into the shape, so a new scale means a rebuild, while moving or
    // turning just updates the transform below.
    if (!s.shapeBuilt || scale != s.scale || c.ShapeChangedSinceBuilt()) {
        s.shape.Clear();
        c.BuildShape({sc.x, sc.y}, s.shape);
        c.MarkBuilt();
        s.scale = scale;
        s.shapeBuilt = true;
        s.fixturesDirty = true;
        s.circle = s.shape.IsSingleCircle();
        s.radius = s.circle ? s.shape.pieces[0].circle.m_radius : 0;
    }
    if (c.isTrigger != s.trigger) {
        s.trigger = c.isTrigger;
        s.fixturesDirty = true;
    }
    uint8_t layer = uint8_t(PhysicsSettings::ClampLayer(go.layer));
    if (layer != s.layer) {
        s.layer = layer;
        s.refilter = true;
    }
    b2Transform xf;
    xf.p.Set(p.x, p.y);
    xf.q = RotationOf(t.rotation());
    if (step) {
        // s.xf still holds the pose of the last refresh, so this must come before it is
        // overwritten. With no earlier pose both are equal and a sweep has no length.
        s.prevXf = s.hasPrev ? s.xf : xf;
        s.hasPrev = true;
    }
    s.xf = xf;
    s.z = p.z;
    if (s.circle) {
        // A circle's bounds follow from its centre alone: centre (2, 3) with radius 0.5 gives
        // (1.5, 2.5) to (2.5, 3.5).
        s.center = b2Mul(xf, s.shape.pieces[0].circle.m_p);
        b2Vec2 r(s.radius, s.radius);
        s.aabb.lowerBound = s.center - r;
        s.aabb.upperBound = s.center + r;
    } else {
        s.aabb = s.shape.ComputeAABB(xf);
    }
    s.tfVersion = t.Version();
    return true;
}

void PhysicsSlots::RefreshAll(bool step) {
    for (ColliderSlot& s : colliders) {
        if (!s.used) continue;
        Collider2D* c = s.ref.Get();
        s.valid = c && RefreshGeometry(s, *c, step);
    }
}

} // namespace platform
