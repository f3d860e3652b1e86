/*
 * Start puts the object on a waypoint and treats it as reached. Move then steps towards
 * _targetIndex, and arrival starts OnWaypointReached, which waits out a delay before NextAction
 * picks the next target and, on curved paths, prepares the next curve piece. _isRunning gates the
 * steps and is off during a wait; _isStopped outlasts it. Subclasses change how the object moves
 * by overriding UpdateLinear, MoveCurved, RotateTo and Stop.
 */
#include "gameplay/WaypointsMover.h"

#include <cmath>

#include "gameplay/DelayWaypoint.h"
#include "gameplay/Path.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"

using namespace platform;

void WaypointsMover::Reflect(TypeBuilder<WaypointsMover>& b) {
    b.Field<&WaypointsMover::shouldUseFirstWaypointOnlyOnEntry>()
        .Field<&WaypointsMover::Path>()
        .Field<&WaypointsMover::Speed>()
        .Field<&WaypointsMover::StartWaypoint>()
        .Field<&WaypointsMover::IsRandomStartWaypoint>()
        .Field<&WaypointsMover::LoopType>()
        .Field<&WaypointsMover::IsAlignToDirection>()
        .Field<&WaypointsMover::RotationOffset>()
        .Field<&WaypointsMover::IsXFlipEnabled>()
        .Field<&WaypointsMover::IsYFlipEnabled>();
    b.Message<&WaypointsMover::OnWaypointReached>("OnWaypointReached").Message<&WaypointsMover::Stop>("Stop");
}

::Path* WaypointsMover::CurrentPath() const { return Path.Get(); }

void WaypointsMover::Start() {
    const Vec3 s = transform().localScale();
    _startScale = {s.x, s.y};
    ::Path* path = CurrentPath();
    if (!path || path->Count() == 0) {
        Log::Warning("WaypointsMover ", gameObject().name, ": the path has no waypoints");
        SetEnabled(false);
        return;
    }
    _isRunning = true;
    _isForwardDirection = true;
    _isCurved = path->IsCurved;
    const int n = path->Count();
    int start = 0;
    if (IsRandomStartWaypoint) {
        start = Random::Range(0, n);
    } else if (GameObject* w = StartWaypoint.Get()) {
        // A start object that is not on the path leaves start at 0; if it is listed twice, the
        // later index wins.
        for (int i = 0; i < n; ++i)
            if (path->Waypoint(i) == w) start = i;
    }
    _targetIndex = start;
    PlaceOn(start);
    _prevPosition = transform().position();
    // The smallest movement that turns the object scales with the view: an orthographicSize of 5
    // gives 0.001.
    if (const Camera* cam = Camera::main()) _directionMagnitudeLimit = cam->orthographicSize * 0.0002f;
    // The start waypoint counts as just reached, so its own delay applies and the first target is
    // chosen from there.
    StartSequence(OnWaypointReached());
}

void WaypointsMover::PlaceOn(int index) {
    if (::Path* path = CurrentPath()) transform().SetPosition(path->Position(index));
}

void WaypointsMover::Update() { Move(); }

void WaypointsMover::Move() {
    if (!_isRunning || !CurrentPath()) return;
    const Vec3 pos = transform().position();
    _direction = _isCurved ? (pos - _prevPosition).Normalized() : GetDirectionFromLinear();
    EnsureAlignToDirection();
    // Must follow EnsureAlignToDirection, which measures movement from the old value; set earlier,
    // the difference would be zero and the object would never turn.
    _prevPosition = pos;
    if (_isCurved)
        CurvedStep();
    else
        UpdateLinear();
    Flip();
}

Vec3 WaypointsMover::GetDirectionFromLinear() const {
    const ::Path* path = CurrentPath();
    if (!path) return {};
    return (path->Position(_targetIndex) - transform().position()).Normalized();
}

void WaypointsMover::EnsureAlignToDirection() {
    if (!IsAlignToDirection) return;
    const Vec2 v = (transform().position() - _prevPosition).xy();
    const float length = v.Length();
    if (!(length > _directionMagnitudeLimit)) return;
    // acos yields only 0 to 180 degrees, so the sign comes from y: movement (0, -2) gives 90, then
    // -90. The clamp keeps rounding from pushing the ratio outside acos's domain.
    float angle = std::acos(std::clamp(v.x / length, -1.0f, 1.0f)) * kRad2Deg;
    if (v.y <= 0) angle = -angle;
    RotateTo(angle + RotationOffset);
}

void WaypointsMover::RotateTo(float angle) { transform().SetRotation(Quat::Euler({0, 0, angle})); }

void WaypointsMover::Stop() {
    _isRunning = false;
    _isStopped = true;
}

void WaypointsMover::UpdateLinear() {
    const Vec3 pos = transform().position();
    const float step = Speed * Time::deltaTime();
    const Vec3 target = CurrentPath()->Position(_targetIndex);
    // Snapping within one step prevents overshooting: at Speed 5 and a 0.02 second frame, that is
    // 0.1 units.
    if (Vec3::Distance(pos, target) <= step) {
        transform().SetPosition(target);
        StartSequence(OnWaypointReached());
    } else {
        transform().SetPosition(pos + _direction * step);
    }
}

void WaypointsMover::CurvedStep() {
    // A piece of no length (coinciding waypoints) is over at once rather than divided by zero.
    _splineT = _partTime > 0 ? _splineT + Time::deltaTime() / _partTime : 2.0f;
    if (_splineT > 1) {
        _splineT = 0;
        StartSequence(OnWaypointReached());
        return;
    }
    MoveCurved(_splineCurve.GetPoint(_splineT));
}

void WaypointsMover::MoveCurved(Vec2 point) { transform().SetPosition(Vec3(point)); }

void WaypointsMover::Flip() {
    Vec3 s = transform().localScale();
    auto sign = [](float v) { return v < 0 ? -1.0f : 1.0f; };
    bool flipped = false;
    // Negative when the object moves against its facing, with the starting scale taken as facing
    // positive x. From scale 1, direction -0.6 flips it to -1; next frame the product is positive
    // and it stays.
    if (IsXFlipEnabled && s.x * _direction.x * sign(_startScale.x) < 0) {
        s.x = -s.x;
        flipped = true;
    }
    if (IsYFlipEnabled && s.y * _direction.y * sign(_startScale.y) < 0) {
        s.y = -s.y;
        flipped = true;
    }
    if (flipped) transform().SetLocalScale({s.x, s.y, 0});
}

Sequence WaypointsMover::OnWaypointReached() {
    if (::Path* path = CurrentPath()) {
        if (GameObject* w = path->Waypoint(_targetIndex)) {
            if (auto* delay = w->GetComponent<DelayWaypoint>()) {
                _isRunning = false;
                co_await WaitSeconds(delay->Delay);
                // Stop may have been called during the wait, and then the mover must not run on.
                _isRunning = !_isStopped;
            }
        }
    }
    NextAction();
}

void WaypointsMover::NextAction() {
    ::Path* path = CurrentPath();
    if (!path || path->Count() == 0) return;
    TakeNextWaypoint();
    if (!_isCurved || _isStopped) return;
    // The jump from the last waypoint back to the first of an open loop is not a curve piece. With a
    // single waypoint that jump leads to itself: prepare the (empty) piece instead of going round forever.
    if (!path->IsClosed && LoopType == ::LoopType::Looped && _targetIndex == 0 && path->Count() > 1) {
        StartSequence(OnWaypointReached());
        return;
    }
    PrepareCurve();
}

void WaypointsMover::TakeNextWaypoint() {
    const ::Path* path = CurrentPath();
    const int n = path->Count();
    const bool atFirst = _targetIndex == (shouldUseFirstWaypointOnlyOnEntry ? 1 : 0);
    const bool atLast = !path->IsClosed && _targetIndex == n - 1;
    switch (LoopType) {
    case ::LoopType::PingPong:
        // An open path of three goes 0, 1, 2, 1, 0, 1. A closed one turns back only after a full
        // lap: 0, 1, 2, 0, 2, 1, 0. The passed count keeps the very first visit from reversing.
        if (atFirst) {
            if (!_isForwardDirection)
                _isForwardDirection = true;
            else if (_passedWaypointsCount > 0)
                _isForwardDirection = false;
        } else if (atLast && _isForwardDirection) {
            _isForwardDirection = false;
        }
        Advance();
        break;
    case ::LoopType::OneWay:
        // A closed path ends on its return to the first waypoint, an open one at its last. The
        // count keeps a closed path from stopping before it has set off.
        if ((path->IsClosed && atFirst && _passedWaypointsCount > 0) || atLast)
            Stop();
        else
            Advance();
        break;
    case ::LoopType::Looped:
        if (atLast) PlaceOn(0);
        Advance();
        break;
    default:
        break;
    }
}

void WaypointsMover::Advance() {
    const int n = CurrentPath()->Count();
    const int s = _isForwardDirection ? 1 : -1;
    // Waypoint 0 stays out of the cycle: with n = 4, forward goes from 3 to 1 and backward from 1
    // to 3. A lone waypoint takes the other branch, as it has no index 1.
    if (shouldUseFirstWaypointOnlyOnEntry && n > 1) {
        if (_targetIndex <= 0) {
            _targetIndex = 1;
        } else {
            _targetIndex += s;
            if (_targetIndex > n - 1) _targetIndex = 1;
            if (_targetIndex < 1) _targetIndex = n - 1;
        }
    } else {
        // C++ keeps the sign of a remainder, hence the added n: backward from 0 with n = 4, -1
        // becomes 3.
        _targetIndex = ((_targetIndex + s) % n + n) % n;
    }
    ++_passedWaypointsCount;
}

void WaypointsMover::PrepareCurve() {
    const ::Path* path = CurrentPath();
    const int n = path->Count();
    // The piece starts at the waypoint being left: with n = 5, target 2 gives base 1 going forward
    // and 3 going backward.
    const int base = _isForwardDirection ? ((_targetIndex - 1) % n + n) % n : (_targetIndex + 1) % n;
    const auto idx = path->GetSplinePointIndexes(base, _isForwardDirection);
    _splineCurve.ApplyPoints(path->Position(idx[0]).xy(), path->Position(idx[1]).xy(), path->Position(idx[2]).xy(),
                             path->Position(idx[3]).xy());
    // Duration follows the straight length, not the curve's own: length 6 at Speed 3 gives 2
    // seconds.
    _partTime = path->GetLength(base) / Speed;
}
