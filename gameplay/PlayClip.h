#pragma once
// Plays a clip on an animation player, adding it as a state under its asset name when the player lacks it.
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClipRef.h"

namespace ZAR {

inline bool PlayClip(platform::Animation& anim, const platform::AnimationClipRef& clip) {
    if (!clip.Get()) return false;
    if (!anim.GetState(clip.Name())) anim.AddClip(clip.Get(), clip.Name());
    return anim.Play(clip.Name());
}

} // namespace ZAR
