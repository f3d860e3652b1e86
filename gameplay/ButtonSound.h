#pragma once
// The click of the level-scene buttons: a sound source object whose audio source enables it.
#include "audio/SoundFxManager.h"
#include "platform/GameObject.h"
#include "platform/Handle.h"
#include "platform/audio/AudioSource.h"

namespace ZAR::ButtonSound {

inline platform::AudioSource* SourceOf(const platform::ObjectRef& o) {
    platform::GameObject* g = o.Get();
    return g ? g->GetComponent<platform::AudioSource>() : nullptr;
}

// Through the sound-effects manager, when the source has an audio source.
inline void Click(const platform::ObjectRef& source, const platform::AudioClipRef& clip) {
    if (!SourceOf(source)) return;
    if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(clip);
}

} // namespace ZAR::ButtonSound
