#pragma once
// The clip player: a state per clip (named after the clip asset), the default clip played on activation
// when playAutomatically, Play by name stopping the others. Playing states advance by the game clock in
// LateUpdate and set their tracks on this object and its children. A clip that plays once ends at its
// last pose, then its state stops and rewinds; ClampForever holds the last pose and keeps playing.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/anim/AnimationClipRef.h"
#include "platform/anim/AnimationState.h"

namespace platform {

class Animation : public Component {
    NR_COMPONENT(Animation, Component)
public:
    AnimationClipRef clip;                // the default clip
    std::vector<AnimationClipRef> clips;  // every clip it can play (the default one need not be listed)
    bool playAutomatically = true;
    WrapMode wrapMode = WrapMode::Default; // for clips whose own mode is Default

    Animation() = default;
    Animation(const Animation& o);
    ~Animation() override;
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;

    // The default clip; false (logged) without one.
    bool Play();
    // Stops every other state; a state already playing goes on from where it is (Rewind to restart).
    bool Play(std::string_view name);
    void Stop();
    void Stop(std::string_view name);
    void Rewind();
    void Rewind(std::string_view name);
    // Applies every enabled state at its current time, now.
    void Sample();
    // Applies one clip at a time (seconds, wrapped by its mode) and leaves the state's time there.
    bool SampleAt(std::string_view name, float time);
    // The same at a fraction of the clip's length (0 start, 1 end).
    bool SampleAtFraction(std::string_view name, float fraction);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;

    AnimationState* GetState(std::string_view name);
    AnimationState* operator[](std::string_view name) { return GetState(name); }
    const std::vector<std::unique_ptr<AnimationState>>& States() const { return states; }
    int GetClipCount() const { return static_cast<int>(states.size()); }
    // Adds (or replaces) a state for a clip under a name (the clip's own when empty).
    AnimationState* AddClip(std::shared_ptr<const AnimationClip> c, std::string_view name = {});

private:
    void BuildStates();
    void ApplyState(AnimationState& s);
    std::vector<std::unique_ptr<AnimationState>> states;
    std::vector<std::vector<bool>> warned; // parallel to states
    bool built = false;
};

// The point of a Bar's clip (full to empty) for a value: 1 − current ÷ max, 1 (empty) when current ≤ 0,
// clamped to [0, 1]; a maximum of 0 or less shows empty instead of dividing by zero.
float BarFraction(float current, float max);

} // namespace platform
