#pragma once
// The waypoint mover for an object with a 2D body: in each physics step it steers the body's velocity
// towards the next waypoint or curve point instead of placing the object, and turns it by angular
// velocity towards its facing. Without a body it only logs. Lives with its object.
#include "gameplay/WaypointsMover.h"
#include "platform/Handle.h"

namespace platform {
class Rigidbody2D;
}

class RigidbodyMover : public WaypointsMover {
    NR_COMPONENT(RigidbodyMover, WaypointsMover)
public:
    float RotationSpeed = 10;

    void Awake() override;
    void Update() override {}
    void FixedUpdate() override;
    void RotateTo(float angle) override;
    void Stop() override;
    void UpdateLinear() override;
    void MoveCurved(platform::Vec2 point) override;

    float TargetAngle() const { return _targetAngle; }

private:
    platform::Rigidbody2D* Body() const;

    platform::Ref<platform::Rigidbody2D> _rigidbody2D;
    float _targetAngle = 0;
};
