#pragma once
// Moves its object along a Path every frame: straight or curved, once, looped or back and forth,
// waiting at waypoints that carry a DelayWaypoint, optionally turning to face its way and mirroring
// its sprite. Speeds in units per game second. A path without waypoints disables the mover (logged).
// Once stopped (end of a one-way path, or Stop) it stays stopped. Lives with its object.
#include "gameplay/LoopType.h"
#include "gameplay/SplineCurve.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class Path;

class WaypointsMover : public platform::Component {
    NR_COMPONENT(WaypointsMover, platform::Component)
public:
    static constexpr float InitSpeed = 0.139139f;

    bool shouldUseFirstWaypointOnlyOnEntry = false; // waypoint 0 is an entry; then 1..n-1 cycle
    platform::Ref<::Path> Path;
    float Speed = InitSpeed;
    platform::ObjectRef StartWaypoint;
    bool IsRandomStartWaypoint = false;
    ::LoopType LoopType = ::LoopType::Looped;
    bool IsAlignToDirection = false;
    float RotationOffset = 0;
    bool IsXFlipEnabled = false;
    bool IsYFlipEnabled = false;

    void Start() override;
    void Update() override;
    virtual void EnsureAlignToDirection();
    virtual void RotateTo(float angle);
    virtual void Stop();
    virtual void UpdateLinear();
    virtual void MoveCurved(platform::Vec2 point);

    platform::Vec3 GetDirectionFromLinear() const;
    platform::Sequence OnWaypointReached();

    int TargetIndex() const { return _targetIndex; }
    bool IsRunning() const { return _isRunning; }
    bool IsForwardDirection() const { return _isForwardDirection; }
    int PassedWaypointsCount() const { return _passedWaypointsCount; }
    platform::Vec3 Direction() const { return _direction; }

protected:
    ::Path* CurrentPath() const;
    // One update of the steps shared by both movers (frame or physics step).
    void Move();
    void PlaceOn(int index);

    int _targetIndex = 0;
    bool _isCurved = false; // read from the path before the first frame

private:
    void NextAction();
    void TakeNextWaypoint();
    void Advance();
    void PrepareCurve();
    void CurvedStep();
    void Flip();

    SplineCurve _splineCurve;
    float _splineT = 0;
    float _partTime = 0;
    bool _isRunning = false;
    bool _isStopped = false; // a stopped mover is never restarted, not even by the end of a wait
    bool _isForwardDirection = true;
    platform::Vec3 _prevPosition;
    platform::Vec2 _startScale{1, 1};
    float _directionMagnitudeLimit = 0.001f;
    int _passedWaypointsCount = 0;
    platform::Vec3 _direction;
};
