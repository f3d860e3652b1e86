/*
 * Turns each tween call into a TweenSystem::Request and hands it to the current TweenSystem, which
 * does the running. Nothing is kept here, so starting, stopping and asking all need a current
 * system. The transform kinds share one helper, while value and colour tweens fill in their own
 * fields.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/TweenSystem.h"

namespace platform {
namespace {

using Request = TweenSystem::Request;

// One vector serves every kind that comes through here: a target, a delta, a factor or an amount.
// Kind and relative tell the system which it is, so a wrong flag turns a target into an offset.
TweenId Start(GameObject& obj, TweenKind kind, bool relative, Vec3 param, const TweenOptions& o) {
    Request r;
    r.kind = kind;
    r.relative = relative;
    r.param = param;
    return TweenSystem::Current().Add(obj, std::move(r), o);
}

} // namespace

TweenId Tween::MoveTo(GameObject& obj, Vec3 target, const TweenOptions& o) {
    return Start(obj, TweenKind::Move, false, target, o);
}
TweenId Tween::MoveBy(GameObject& obj, Vec3 delta, const TweenOptions& o) {
    return Start(obj, TweenKind::Move, true, delta, o);
}
TweenId Tween::ScaleTo(GameObject& obj, Vec3 target, const TweenOptions& o) {
    return Start(obj, TweenKind::Scale, false, target, o);
}
// With relative set, the vector is a factor per axis: 2 doubles an axis and 1 leaves it, where
// ScaleTo would set those sizes.
TweenId Tween::ScaleBy(GameObject& obj, Vec3 factor, const TweenOptions& o) {
    return Start(obj, TweenKind::Scale, true, factor, o);
}
TweenId Tween::RotateTo(GameObject& obj, Vec3 eulerDegrees, const TweenOptions& o) {
    return Start(obj, TweenKind::Rotate, false, eulerDegrees, o);
}
// Punches and shakes leave relative false; their amount is known by the kind alone.
TweenId Tween::PunchScale(GameObject& obj, Vec3 amount, const TweenOptions& o) {
    return Start(obj, TweenKind::PunchScale, false, amount, o);
}
TweenId Tween::PunchPosition(GameObject& obj, Vec3 amount, const TweenOptions& o) {
    return Start(obj, TweenKind::PunchPosition, false, amount, o);
}
TweenId Tween::ShakePosition(GameObject& obj, Vec3 amount, const TweenOptions& o) {
    return Start(obj, TweenKind::ShakePosition, false, amount, o);
}

TweenId Tween::ValueTo(GameObject& obj, float from, float to, const TweenOptions& o, std::function<void(float)> onValue) {
    Request r;
    r.kind = TweenKind::Value;
    // Marks a single number, carried in the first component with the others at 0. The Vec3
    // overload leaves this flag at its default and fills onVector instead of onFloat.
    r.isFloat = true;
    r.from = {from, 0, 0};
    r.to = {to, 0, 0};
    r.onFloat = std::move(onValue);
    return TweenSystem::Current().Add(obj, std::move(r), o);
}

TweenId Tween::ValueTo(GameObject& obj, Vec3 from, Vec3 to, const TweenOptions& o, std::function<void(Vec3)> onValue) {
    Request r;
    r.kind = TweenKind::Value;
    r.from = from;
    r.to = to;
    r.onVector = std::move(onValue);
    return TweenSystem::Current().Add(obj, std::move(r), o);
}

TweenId Tween::ColorTo(GameObject& obj, Color to, std::function<Color()> get, std::function<void(Color)> set,
                       const TweenOptions& o) {
    Request r;
    r.kind = TweenKind::Color;
    r.colorTo = to;
    // The start colour is not read here; get is stored and asked when the delay ends. Whatever get
    // and set capture must therefore stay valid as long as the tween may run.
    r.getColor = std::move(get);
    r.setColor = std::move(set);
    return TweenSystem::Current().Add(obj, std::move(r), o);
}

// A null kind means tweens of every kind on the object, here and in IsRunning.
void Tween::Stop(const GameObject& obj) { TweenSystem::Current().Stop(obj.Id(), nullptr); }
// The pointer is to this call's own parameter, so it is good only until Stop returns and must not
// be kept.
void Tween::Stop(const GameObject& obj, TweenKind kind) { TweenSystem::Current().Stop(obj.Id(), &kind); }
void Tween::Stop(TweenId id) { TweenSystem::Current().Stop(id); }
void Tween::StopAll() { TweenSystem::Current().StopAll(); }
bool Tween::IsRunning(const GameObject& obj) { return TweenSystem::Current().IsRunning(obj.Id(), nullptr); }
bool Tween::IsRunning(const GameObject& obj, TweenKind kind) { return TweenSystem::Current().IsRunning(obj.Id(), &kind); }
bool Tween::IsRunning(TweenId id) { return TweenSystem::Current().IsRunning(id); }

} // namespace platform
