/*
 * Gives a 2D body one interface whether or not a Box2D body exists behind it. Enabling registers
 * the component with the physics system; while a b2Body is present, reads and writes go to it, and
 * otherwise to the stored state or the transform. Velocities set here are kept in the state as
 * well, teleports go through the physics system, and move requests wait in the state as pending
 * targets. Angles are degrees here and radians in Box2D, converted at each crossing.
 */
#include "platform/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

namespace {

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Keeps NaN and infinity out of Box2D, where one bad value would spread through the solver.
// Scalars are passed as x with y 0.
bool CheckFinite(const Rigidbody2D& rb, const char* what, Vec2 v) {
    if (Finite(v)) return true;
    Log::Warning("Rigidbody2D of \"", rb.gameObject().name, "\": ", what, " ", v, " is not finite; ignored");
    return false;
}

} // namespace

void Rigidbody2D::Reflect(TypeBuilder<Rigidbody2D>& b) {
    b.Field<&Rigidbody2D::bodyType>()
        .Field<&Rigidbody2D::gravityScale>()
        .Field<&Rigidbody2D::drag>()
        .Field<&Rigidbody2D::angularDrag>()
        .Field<&Rigidbody2D::mass>()
        .Field<&Rigidbody2D::fixedRotation>()
        .Field<&Rigidbody2D::isBullet>();
}

void Rigidbody2D::OnEnable() { Engine::Current().Get<PhysicsSystem>().AddBody(*this); }

void Rigidbody2D::OnDisable() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->RemoveBody(*this, true);
}

Rigidbody2D::~Rigidbody2D() {
    // A nonzero slot means the component is still registered, so the system must forget it before
    // the memory goes; no callbacks are asked for here.
    if (state.value.slot)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->RemoveBody(*this, false);
}

Vec2 Rigidbody2D::velocity() const {
    if (const b2Body* b = state.value.body) return {b->GetLinearVelocity().x, b->GetLinearVelocity().y};
    return state.value.velocity;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (!CheckFinite(*this, "velocity", v)) return;
    // Stored even with a body present; without one, this is what velocity() returns.
    state.value.velocity = v;
    if (b2Body* b = state.value.body) b->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
    if (const b2Body* b = state.value.body) return b->GetAngularVelocity() * kRad2Deg;
    return state.value.angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!CheckFinite(*this, "angular velocity", {degreesPerSecond, 0})) return;
    state.value.angularVelocity = degreesPerSecond;
    if (b2Body* b = state.value.body) b->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::AddForce(Vec2 force, ForceMode2D mode) {
    b2Body* b = state.value.body;
    // Without a dynamic body the call is dropped, not kept for later. The true passed below wakes
    // a sleeping body, which would otherwise ignore the force.
    if (!b || b->GetType() != b2_dynamicBody || !CheckFinite(*this, "force", force)) return;
    if (mode == ForceMode2D::Impulse) b->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else b->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    b2Body* b = state.value.body;
    if (!b || b->GetType() != b2_dynamicBody || !CheckFinite(*this, "torque", {torque, 0})) return;
    if (mode == ForceMode2D::Impulse) b->ApplyAngularImpulse(torque, true);
    else b->ApplyTorque(torque, true);
}

Vec2 Rigidbody2D::position() const {
    if (const b2Body* b = state.value.body) return {b->GetPosition().x, b->GetPosition().y};
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    if (const b2Body* b = state.value.body) return b->GetAngle() * kRad2Deg;
    b2Rot r = RotationOf(transform().rotation());
    return b2Atan2(r.s, r.c) * kRad2Deg;
}

void Rigidbody2D::SetPosition(Vec2 p) {
    if (!CheckFinite(*this, "position", p)) return;
    PhysicsSystem* s = PhysicsSystem::Current();
    if (s && state.value.body) {
        // The current angle goes along, so only the position changes.
        s->Teleport(*this, p, state.value.body->GetAngle());
        return;
    }
    // z is kept, as physics knows only x and y.
    Vec3 cur = transform().position();
    transform().SetPosition({p.x, p.y, cur.z});
}

void Rigidbody2D::SetRotation(float degrees) {
    if (!CheckFinite(*this, "rotation", {degrees, 0})) return;
    PhysicsSystem* s = PhysicsSystem::Current();
    if (s && state.value.body) {
        s->Teleport(*this, position(), degrees * kDeg2Rad);
        return;
    }
    // Turns by the difference instead of writing a fresh rotation, which would lose any tilt about
    // x or y: from 30 to 90 degrees applies 60.
    float delta = degrees - rotation();
    transform().SetRotation(Quat::AxisAngle({0, 0, 1}, delta) * transform().rotation());
}

void Rigidbody2D::MovePosition(Vec2 p) {
    if (!CheckFinite(*this, "move target", p)) return;
    if (!state.value.body) {
        SetPosition(p);
        return;
    }
    // Only recorded here, for the physics step to carry out; a second call before then replaces
    // the target.
    state.value.movePending = true;
    state.value.moveTarget = p;
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!CheckFinite(*this, "move rotation", {degrees, 0})) return;
    if (!state.value.body) {
        SetRotation(degrees);
        return;
    }
    state.value.rotatePending = true;
    state.value.rotateTarget = degrees;
}

bool Rigidbody2D::IsAwake() const { return state.value.body && state.value.body->IsAwake(); }

} // namespace platform
