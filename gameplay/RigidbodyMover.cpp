/*
 * Drives a 2D body through the steps inherited from WaypointsMover. FixedUpdate calls Move, which
 * comes back into RotateTo, UpdateLinear or MoveCurved here; RotateTo only stores the angle, and
 * FixedUpdate then turns the body towards it.
 */
#include "gameplay/RigidbodyMover.h"

#include <cmath>

#include "gameplay/Path.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

void RigidbodyMover::Reflect(TypeBuilder<RigidbodyMover>& b) { b.Field<&RigidbodyMover::RotationSpeed>(); }

void RigidbodyMover::Awake() {
    _rigidbody2D = GetComponent<Rigidbody2D>();
    if (!_rigidbody2D.Get()) Log::Warning("RigidbodyMover ", gameObject().name, ": no Rigidbody2D to drive");
}

Rigidbody2D* RigidbodyMover::Body() const { return _rigidbody2D.Get(); }

void RigidbodyMover::FixedUpdate() {
    Move();
    if (!IsAlignToDirection) return;
    Rigidbody2D* body = Body();
    if (!body) return;
    // Speed of turning is proportional to the angle left. Target -170 with the object at 170 gives
    // -340, which becomes 20, so at RotationSpeed 10 the angular velocity is 200 and not -3400.
    float d = _targetAngle - transform().localEulerAngles().z;
    if (d <= -180) d += 360;
    body->SetAngularVelocity(std::fabs(d) < 0.1f ? 0 : d * RotationSpeed);
}

void RigidbodyMover::RotateTo(float angle) { _targetAngle = angle; }

void RigidbodyMover::Stop() {
    // The base call only ends the stepping; the body would keep its last velocity without the line
    // below.
    WaypointsMover::Stop();
    if (Rigidbody2D* body = Body()) body->SetVelocity({0, 0});
}

void RigidbodyMover::UpdateLinear() {
    const Vec3 pos = transform().position();
    const Vec3 target = CurrentPath()->Position(_targetIndex);
    if (Rigidbody2D* body = Body()) body->SetVelocity((target - pos).xy().Normalized() * Speed);
    if (Vec3::Distance(pos, target) <= Speed * Time::deltaTime()) StartSequence(OnWaypointReached());
}

void RigidbodyMover::MoveCurved(Vec2 point) {
    if (Rigidbody2D* body = Body()) body->SetVelocity((point - transform().position().xy()).Normalized() * Speed);
}
