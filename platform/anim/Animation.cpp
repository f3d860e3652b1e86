/*
 * Plays clips on a game object through a list of states, each found by its name. The list is built
 * on first need: Awake, GetState and Sample go through BuildStates, which draws on the engine's
 * pool when there is one. Play enables one state and stops the rest; LateUpdate then moves each
 * enabled state's time by the frame time times its speed and poses the object through ApplyState.
 * The warned flags run in step with the states, index by index, and the destructor hands both back
 * together.
 */
#include "platform/anim/Animation.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/AnimationStatePool.h"

namespace platform {

void Animation::Reflect(TypeBuilder<Animation>& b) {
    b.Field<&Animation::clip>()
        .Field<&Animation::clips>()
        .Field<&Animation::playAutomatically>()
        .Field<&Animation::wrapMode>();
}

// States are the live part: a copy starts from the same clips, stopped.
Animation::Animation(const Animation& o)
    : Component(o), clip(o.clip), clips(o.clips), playAutomatically(o.playAutomatically), wrapMode(o.wrapMode) {}

// Its states go back to the engine's pool for the next player built.
Animation::~Animation() {
    if (states.capacity() == 0 || !Engine::HasCurrent()) return;
    if (auto* pool = Engine::Current().Find<AnimationStatePool>()) pool->Give(states, warned);
}

void Animation::BuildStates() {
    if (built) return;
    // Set before the first AddClip, which calls GetState and so comes back here; set later, the
    // two would call each other without end.
    built = true;
    if (AnimationStatePool* pool = AnimationStatePool::Current()) pool->TakeLists(states, warned);
    if (clip.Get()) AddClip(clip.Get(), clip.Name());
    for (const auto& c : clips)
        if (c.Get() && !GetState(c.Name())) AddClip(c.Get(), c.Name());
}

void Animation::Awake() { BuildStates(); }

void Animation::OnEnable() {
    if (playAutomatically && clip.Get()) Play();
}

AnimationState* Animation::AddClip(std::shared_ptr<const AnimationClip> c, std::string_view name) {
    if (!c) return nullptr;
    const std::string_view n = name.empty() ? std::string_view(c->name) : name;
    AnimationState* s = GetState(n);
    if (!s) {
        AnimationStatePool* pool = AnimationStatePool::Current();
        states.push_back(pool ? pool->TakeState() : std::make_unique<AnimationState>());
        // Grows together with states, because ApplyState uses one index for both.
        warned.push_back(pool ? pool->TakeFlags() : std::vector<bool>{});
        s = states.back().get();
        s->name.assign(n);
    }
    s->clip = std::move(c);
    // Worked out once here, so changing the component's wrapMode later leaves existing states as
    // they are.
    s->wrapMode = s->clip->wrapMode != WrapMode::Default ? s->clip->wrapMode : wrapMode;
    return s;
}

AnimationState* Animation::GetState(std::string_view name) {
    BuildStates();
    for (auto& s : states)
        if (s->name == name) return s.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip.IsSet()) {
        Log::Warning("Animation: \"", gameObject().name, "\" has no default clip to play");
        return false;
    }
    return Play(clip.Name());
}

bool Animation::Play(std::string_view name) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Warning("Animation: the state \"", name, "\" of \"", gameObject().name, "\" could not be played: no such clip");
        return false;
    }
    // The other states are rewound as they stop, while s keeps its time, so calling Play again on
    // a running state does not restart it.
    for (auto& o : states)
        if (o.get() != s && o->enabled) {
            o->enabled = false;
            o->time = 0;
        }
    s->enabled = true;
    return true;
}

void Animation::Stop() {
    for (auto& s : states) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Stop(std::string_view name) {
    if (AnimationState* s = GetState(name)) {
        s->enabled = false;
        s->time = 0;
    }
}

void Animation::Rewind() {
    for (auto& s : states) s->time = 0;
}

void Animation::Rewind(std::string_view name) {
    if (AnimationState* s = GetState(name)) s->time = 0;
}

void Animation::ApplyState(AnimationState& s) {
    if (!s.clip) return;
    size_t i = 0;
    while (i < states.size() && states[i].get() != &s) ++i;
    s.clip->Apply(gameObject(), s.ClipTime(), i < warned.size() ? &warned[i] : nullptr);
}

void Animation::Sample() {
    BuildStates();
    for (auto& s : states)
        if (s->enabled) ApplyState(*s);
}

bool Animation::SampleAt(std::string_view name, float time) {
    AnimationState* s = GetState(name);
    if (!s) {
        Log::Warning("Animation: \"", gameObject().name, "\" has no state \"", name, "\" to sample");
        return false;
    }
    s->time = time;
    ApplyState(*s);
    return true;
}

bool Animation::SampleAtFraction(std::string_view name, float fraction) {
    AnimationState* s = GetState(name);
    // A fraction of 0.5 in a 2 second clip samples at 1 second. An unknown name passes 0 and
    // leaves SampleAt to log it and return false.
    return SampleAt(name, s ? fraction * s->length() : 0.0f);
}

bool Animation::IsPlaying() const {
    for (const auto& s : states)
        if (s->enabled) return true;
    return false;
}

bool Animation::IsPlaying(std::string_view name) const {
    for (const auto& s : states)
        if (s->name == name) return s->enabled;
    return false;
}

void Animation::LateUpdate() {
    // Goes by index and reads the size on each pass, so a state added while a pose is applied does
    // not invalidate the loop.
    for (size_t i = 0; i < states.size(); ++i) {
        AnimationState& s = *states[i];
        if (!s.enabled) continue;
        s.time += Time::deltaTime() * s.speed;
        const bool once = s.wrapMode == WrapMode::Default || s.wrapMode == WrapMode::Once;
        // Backward play ends at 0, so a state at time 0 with a negative speed ends on its first
        // update; to play in reverse, set its time first, say to the length.
        const bool ended = once && (s.speed >= 0 ? s.time >= s.length() : s.time <= 0);
        ApplyState(s); // at the end this is the last pose (the time is clamped)
        // Comes before the active check, so a clip whose last key switches this object off still
        // stops and rewinds.
        if (ended) {
            s.enabled = false;
            s.time = 0;
        }
        if (!IsActiveAndEnabled()) break; // a track switched this object off
    }
}

float BarFraction(float current, float max) {
    // 30 of 120 gives 0.75; 150 of 100 gives -0.5, clamped to 0. The negated test also catches a
    // NaN maximum.
    if (current <= 0 || !(max > 0) || std::isnan(current)) return 1.0f;
    return Clamp01(1.0f - current / max);
}

} // namespace platform
