#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "platform/Time.h"

namespace platform {
namespace {

// Sums of frame times cannot hit every length exactly: a tween of n frames must not slip to n + 1.
bool Reached(double elapsed, double until) { return elapsed >= until - 1e-5 * std::max(1.0, std::fabs(until)); }

float Pick(float current, float value, uint8_t axes, uint8_t bit) { return (axes & bit) ? value : current; }

Vec3 Masked(Vec3 current, Vec3 value, uint8_t axes) {
    return {Pick(current.x, value.x, axes, Axes::X), Pick(current.y, value.y, axes, Axes::Y),
            Pick(current.z, value.z, axes, Axes::Z)};
}

// The signed difference from a to b in degrees, the short way round: [-180, 180).
float AngleDelta(float a, float b) {
    float d = std::fmod(b - a, 360.0f);
    if (d < -180) d += 360;
    if (d >= 180) d -= 360;
    return d;
}

// A kick that swings about three times and dies away: 0 at both ends, its first peak near 1.
float PunchCurve(float t) {
    float fade = (1 - t) * (1 - t) * (1 - t);
    return 1.3f * fade * std::sin(6 * kPi * t);
}

Vec3 Position(const Transform& tf, bool local) { return local ? tf.localPosition() : tf.position(); }
void SetPosition(Transform& tf, bool local, Vec3 p) {
    if (local) tf.SetLocalPosition(p);
    else tf.SetPosition(p);
}

} // namespace

TweenSystem& TweenSystem::Current() { return Engine::Current().Get<TweenSystem>(); }

TweenId TweenSystem::Add(GameObject& obj, Request&& req, const TweenOptions& o) {
    Entry e;
    e.id = TweenId{nextSerial++};
    e.target = ObjectRef(obj);
    e.req = std::move(req);
    e.opt = o;
    if (!(e.opt.time >= 0)) e.opt.time = 0;   // also NaN
    if (!(e.opt.delay >= 0)) e.opt.delay = 0;
    e.createdFrame = Time::frameCount();
    entries.push_back(std::move(e));
    return entries.back().id;
}

void TweenSystem::Stop(SlotId obj, const TweenKind* kind) {
    for (auto& e : entries)
        if (e.target.Id() == obj && (!kind || e.req.kind == *kind)) e.dead = true;
}

void TweenSystem::Stop(TweenId id) {
    for (auto& e : entries)
        if (e.id == id) e.dead = true;
}

void TweenSystem::StopAll() {
    for (auto& e : entries) e.dead = true;
}

bool TweenSystem::IsRunning(SlotId obj, const TweenKind* kind) const {
    for (const auto& e : entries)
        if (!e.dead && e.target.Id() == obj && (!kind || e.req.kind == *kind) && e.target) return true;
    return false;
}

bool TweenSystem::IsRunning(TweenId id) const {
    for (const auto& e : entries)
        if (e.id == id) return !e.dead && static_cast<bool>(e.target);
    return false;
}

size_t TweenSystem::Count() const {
    return static_cast<size_t>(std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.dead; }));
}

void TweenSystem::AfterUpdate() {
    // Callbacks may add tweens (they wait for the next frame) or stop any: walk by index, tidy after.
    const size_t n = entries.size();
    for (size_t i = 0; i < n; ++i) Advance(i);
    std::erase_if(entries, [](const Entry& e) { return e.dead; });
}

void TweenSystem::Advance(size_t index) {
    Entry* e = &entries[index];
    if (e->dead || e->createdFrame == Time::frameCount()) return;
    GameObject* obj = e->target.Get();
    if (!obj || obj->IsDestroyed()) {
        e->dead = true;
        return;
    }
    if (!obj->activeInHierarchy()) return; // its object's behaviours are asleep, and so is the tween

    e->elapsed += e->opt.ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    if (!e->started) {
        if (!Reached(e->elapsed, e->opt.delay)) return;
        e->elapsed = std::max(0.0, e->elapsed - e->opt.delay);
        Begin(*e, *obj);
    }

    const double length = e->opt.time;
    bool finished = false, cycleEnded = false;
    float t;
    if (length <= 0 || (e->opt.loop == LoopType::None && Reached(e->elapsed, length))) {
        finished = true; // a zero-length loop would spin for ever: it ends like a plain tween
        t = 1;
    } else {
        while (Reached(e->elapsed, length)) {
            e->elapsed = std::max(0.0, e->elapsed - length);
            if (e->opt.loop == LoopType::PingPong) e->reverse = !e->reverse;
            cycleEnded = true;
        }
        t = static_cast<float>(e->elapsed / length);
    }
    const MessageArg value = Apply(*e, *obj, e->reverse ? 1 - t : t, finished);
    if (finished) e->dead = true;

    // Copies: the callbacks may add tweens, which moves the entries. Objects are freed only at the end
    // of the frame, so the receiver stays valid throughout.
    const TweenId id = e->id;
    // A named receiver that has gone gets nothing; the tweened object does not stand in for it.
    GameObject* receiver = e->opt.callbackTarget.Id().IsNull() ? obj : e->opt.callbackTarget.Get();
    const std::string onUpdate = e->opt.onUpdate;
    const bool complete = finished || cycleEnded;
    const std::string onComplete = complete ? e->opt.onComplete : std::string();
    const std::function<void()> completeFn = complete ? e->opt.onCompleteFn : nullptr;
    e = nullptr;

    if (!onUpdate.empty() && receiver && !receiver->IsDestroyed())
        receiver->SendMessage(onUpdate, value, SendOptions::DontRequireReceiver);
    if (!complete || (!finished && !IsRunning(id))) return; // a loop stopped by its own update ends here
    if (!onComplete.empty() && receiver && !receiver->IsDestroyed())
        receiver->SendMessage(onComplete, SendOptions::DontRequireReceiver);
    if (completeFn) completeFn();
}

void TweenSystem::Begin(Entry& e, GameObject& obj) {
    e.started = true;
    Transform& tf = obj.transform();
    const Request& r = e.req;
    switch (r.kind) {
    case TweenKind::Move:
        e.start = Position(tf, e.opt.local);
        e.end = r.relative ? e.start + r.param : r.param;
        break;
    case TweenKind::Scale:
        e.start = tf.localScale();
        e.end = r.relative ? Vec3::Scale(e.start, r.param) : r.param;
        break;
    case TweenKind::Rotate:
        e.start = e.opt.local ? tf.localEulerAngles() : tf.eulerAngles();
        e.end = r.param;
        break;
    case TweenKind::Value:
        e.start = r.from;
        e.end = r.to;
        break;
    case TweenKind::Color:
        e.colorStart = r.getColor ? r.getColor() : r.colorTo;
        break;
    case TweenKind::PunchScale:
        e.start = e.end = tf.localScale();
        break;
    case TweenKind::PunchPosition:
    case TweenKind::ShakePosition:
        e.start = e.end = Position(tf, e.opt.local);
        break;
    }
    // The newest started tween of a kind drives the object; values run side by side unless they feed
    // the same update method.
    for (auto& other : entries) {
        if (&other == &e || other.dead || !other.started || other.target.Id() != e.target.Id()) continue;
        if (other.req.kind != r.kind) continue;
        if (r.kind == TweenKind::Value && (e.opt.onUpdate.empty() || e.opt.onUpdate != other.opt.onUpdate)) continue;
        other.dead = true;
    }
}

MessageArg TweenSystem::Apply(Entry& e, GameObject& obj, float t, bool finished) {
    Transform& tf = obj.transform();
    const float k = e.opt.ease(t);
    const uint8_t axes = e.opt.axes;
    switch (e.req.kind) {
    case TweenKind::Move: {
        Vec3 v = finished ? e.end : Vec3::Lerp(e.start, e.end, k);
        SetPosition(tf, e.opt.local, Masked(Position(tf, e.opt.local), v, axes));
        break;
    }
    case TweenKind::Scale: {
        Vec3 v = finished ? e.end : Vec3::Lerp(e.start, e.end, k);
        tf.SetLocalScale(Masked(tf.localScale(), v, axes));
        break;
    }
    case TweenKind::Rotate: {
        Vec3 v = finished ? e.end
                          : Vec3{e.start.x + AngleDelta(e.start.x, e.end.x) * k,
                                 e.start.y + AngleDelta(e.start.y, e.end.y) * k,
                                 e.start.z + AngleDelta(e.start.z, e.end.z) * k};
        if (e.opt.local) tf.SetLocalEulerAngles(v);
        else tf.SetEulerAngles(v);
        break;
    }
    case TweenKind::Value:
        if (e.req.isFloat) {
            const float v = finished ? e.end.x : Lerp(e.start.x, e.end.x, k);
            if (e.req.onFloat) e.req.onFloat(v);
            return v;
        } else {
            const Vec3 v = finished ? e.end : Vec3::Lerp(e.start, e.end, k);
            if (e.req.onVector) e.req.onVector(v);
            return v;
        }
    case TweenKind::Color:
        if (e.req.setColor) e.req.setColor(finished ? e.req.colorTo : Color::Lerp(e.colorStart, e.req.colorTo, k));
        break;
    case TweenKind::PunchScale: {
        Vec3 v = finished ? e.start : e.start + e.req.param * PunchCurve(t);
        tf.SetLocalScale(Masked(tf.localScale(), v, axes));
        break;
    }
    case TweenKind::PunchPosition: {
        Vec3 v = finished ? e.start : e.start + e.req.param * PunchCurve(t);
        SetPosition(tf, e.opt.local, Masked(Position(tf, e.opt.local), v, axes));
        break;
    }
    case TweenKind::ShakePosition: {
        Vec3 v = e.start;
        if (!finished) {
            const float fade = 1 - t;
            const Vec3& a = e.req.param;
            v += Vec3{Random::Range(-a.x, a.x), Random::Range(-a.y, a.y), Random::Range(-a.z, a.z)} * fade;
        }
        SetPosition(tf, e.opt.local, Masked(Position(tf, e.opt.local), v, axes));
        break;
    }
    }
    return {};
}

} // namespace platform
