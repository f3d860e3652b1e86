#pragma once
// One clip inside an Animation player: its time (seconds since it started, before wrapping), speed,
// weight and whether it is playing (enabled). Owned by its Animation; valid while that component lives.
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"

namespace platform {

class AnimationState {
public:
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float time = 0;
    float speed = 1;
    float weight = 1;
    bool enabled = false;
    WrapMode wrapMode = WrapMode::Default;

    float length() const { return clip ? clip->length : 0.0f; }
    float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
    void SetNormalizedTime(float t) { time = t * length(); }
    // The clip time this state shows now.
    float ClipTime() const { return AnimationClip::WrapTime(wrapMode, time, length()); }
};

} // namespace platform
