/*
 * Runs a state machine over the tables of a shared controller. Step adds time, looks for a
 * transition that holds and then has ApplyCurrent pose the object. The parameter values run
 * parallel to the controller's parameters and the current state is an index into its states, so
 * ResetToDefaults rebuilds both when the controller is replaced. An index of -1 means there is
 * nothing to play.
 */
#include "platform/anim/Animator.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/anim/AnimationClips.h"

namespace platform {

void Animator::Reflect(TypeBuilder<Animator>& b) {
    b.Field<&Animator::controller>().Field<&Animator::speed>();
}

// A copy shares the controller and starts over like a fresh animator.
Animator::Animator(const Animator& o) : Component(o), controller(o.controller), speed(o.speed), ctl(o.ctl) {}

void Animator::Awake() {
    // A controller set in code or carried over by a copy wins; the name is looked up only when
    // there is none.
    if (!ctl && !controller.empty()) ctl = AnimationClips::FindController(controller);
    ResetToDefaults();
}

void Animator::OnEnable() { ResetToDefaults(); }

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    ctl = std::move(c);
    ResetToDefaults();
}

void Animator::ResetToDefaults() {
    values.clear();
    current = -1;
    stateTime = 0;
    if (!ctl) return;
    for (const auto& p : ctl->parameters) values.push_back(p.defaultValue);
    current = ctl->states.empty() ? -1 : ctl->defaultState;
}

int Animator::Param(std::string_view name) const {
    int p = ctl ? ctl->FindParameter(name) : -1;
    // The insert succeeds only for a name not seen before, which limits the log to one line per
    // name. Without a controller every name counts as unknown.
    if (p < 0 && reported.insert(std::string(name)).second)
        Log::Warning("Animator: parameter \"", name, "\" does not exist on \"", gameObject().name, "\"");
    return p;
}

void Animator::SetBool(std::string_view name, bool value) {
    int p = Param(name);
    if (p >= 0) values[static_cast<size_t>(p)] = value;
}

bool Animator::GetBool(std::string_view name) const {
    int p = Param(name);
    return p >= 0 && values[static_cast<size_t>(p)];
}

// A trigger sits in the same kind of slot as a bool; the difference is that Step clears it when a
// transition uses it.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

bool Animator::Play(std::string_view stateName) {
    int s = ctl ? ctl->FindState(stateName) : -1;
    if (s < 0) {
        Log::Warning("Animator: \"", gameObject().name, "\" has no state \"", stateName, "\"");
        return false;
    }
    // The pose changes at once instead of at the next LateUpdate. Parameters keep their values, so
    // a pending trigger can still fire afterwards.
    current = s;
    stateTime = 0;
    ApplyCurrent();
    return true;
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return ctl && current >= 0 ? ctl->states[static_cast<size_t>(current)].name : none;
}

float Animator::CurrentNormalizedTime() const {
    if (!ctl || current < 0) return 0;
    float len = ctl->states[static_cast<size_t>(current)].clip.length();
    // Not wrapped: 3 seconds into a 2 second clip gives 1.5, so an exit time above 1 can wait for
    // several rounds.
    return len > 0 ? stateTime / len : 0.0f;
}

void Animator::LateUpdate() { Step(Time::deltaTime()); }

void Animator::Step(float dt) {
    if (!ctl || current < 0) return;
    stateTime += dt * speed * ctl->states[static_cast<size_t>(current)].speed;
    for (int pass = 0; pass < 2; ++pass) { // "Any" transitions first, then the current state's
        for (const AnimatorTransition& t : ctl->transitions) {
            // Pass 0 keeps only transitions with a negative source, pass 1 only those leaving the
            // current state. Within a pass the first one listed that holds wins.
            if ((pass == 0) != (t.from < 0) || (pass == 1 && t.from != current)) continue;
            bool usesTrigger = false, holds = true;
            for (auto [p, want] : t.when) {
                holds = holds && values[static_cast<size_t>(p)] == want;
                usesTrigger = usesTrigger || ctl->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger;
            }
            if (!holds || (t.hasExitTime && CurrentNormalizedTime() < t.exitTime)) continue;
            // An "Any" transition into the state already playing would restart it every frame on a bool.
            if (t.from < 0 && t.to == current && !usesTrigger) continue;
            // Only triggers required to be true are used up. Those of transitions that did not
            // fire stay set for a later frame.
            for (auto [p, want] : t.when)
                if (want && ctl->parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger)
                    values[static_cast<size_t>(p)] = false;
            current = t.to;
            stateTime = 0;
            ApplyCurrent();
            return;
        }
    }
    ApplyCurrent();
}

void Animator::ApplyCurrent() {
    if (!ctl || current < 0) return;
    const AnimatorStateDef& s = ctl->states[static_cast<size_t>(current)];
    const auto& clip = s.clip.Get();
    // Without a clip the object keeps its pose, while the state's time still runs in Step.
    if (!clip) return;
    clip->Apply(gameObject(), clip->WrapTime(stateTime), &warned);
}

} // namespace platform
