#pragma once
// One reusable player of the sound-effects pool, on its own scene object that survives scene loads.
// Busy (isAvailable false) from a Play/PlayOnly/Loop until Stop or OnDonePlaying, which a one-shot
// schedules for its clip's length plus kDoneMargin seconds of game time. A new play, a loop, a stop or
// a direct OnDonePlaying cancels the call still pending, so it never ends a later sound. Main thread only.
#include "platform/Component.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"

class PooledAudioSource : public platform::Component {
    NR_COMPONENT(PooledAudioSource, platform::Component)
public:
    static constexpr float kDoneMargin = 0.5f;

    platform::Ref<platform::AudioSource> audioSource; // the player on this object, set by Init
    bool isAvailable = true;

    void Awake() override;

    // Adds the AudioSource to this object, keeps it in audioSource and turns off its play on awake.
    void Init();
    void Play(const platform::AudioClipRef& audioClipToPlay);
    void Play(const platform::AudioClipRef& audioClipToPlay, float volume);
    // Keeps the pitch, volume and time the caller set on audioSource.
    void PlayOnly(const platform::AudioClipRef& audioClipToPlay);
    // No end-of-play call: busy until stopped.
    void Loop(const platform::AudioClipRef& audioClipToPlay, float volume);
    // true pauses, false plays on from where it was held.
    void Pause(bool shouldPause);
    bool IsLooping() const;
    void Stop();
    // Ends the slot's sound, whether called by its schedule or directly.
    void OnDonePlaying();

    // Counts the plays and stops of this slot: lets a fade tell whether the sound it began on still runs.
    unsigned PlayCount() const { return playCount; }

private:
    // Cancels the end-of-play call of the previous sound and moves the play count on.
    void BeginNewUse();
    void ScheduleDone(const platform::AudioClipRef& clip);

    unsigned playCount = 0;
};
