#pragma once
// Plays clips on its scene object: one main voice (Play/Pause/UnPause/Stop, looping or not) plus any
// number of fire-and-forget one-shots. Volume is clamped to 0..1; pitch 1 plays as recorded (the mixer
// holds it to 0..Mixer::kMaxPitch); mute silences without stopping. time is seconds into the main
// clip. Everything it plays stops when it is disabled, its object deactivated, or it is destroyed.
// playOnAwake starts the clip whenever the source becomes enabled and active. Game thread only.
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/VoiceId.h"

namespace platform {

class AudioSource : public Component {
    NR_COMPONENT(AudioSource, Component)
public:
    AudioSource() = default;
    // Copies the settings and the clip, not what is playing.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    bool playOnAwake = true;

    const AudioClipRef& clip() const { return clipRef; }
    // Another clip than the current one stops the source and rewinds it.
    void SetClip(AudioClipRef newClip);
    float volume() const { return volumeValue; }
    void SetVolume(float v);
    float pitch() const { return pitchValue; }
    void SetPitch(float p);
    bool loop() const { return loopFlag; }
    void SetLoop(bool on);
    bool mute() const { return muteFlag; }
    void SetMute(bool on);
    // Seconds into the main clip; set while stopped, it is where the next Play starts.
    float time() const;
    void SetTime(float seconds);
    // The main voice or a one-shot is sounding (a paused source is not playing).
    bool isPlaying() const;

    // Starts the clip from time() (0 unless set since the last play), restarting it if it runs.
    void Play();
    void Pause();
    void UnPause();
    void Stop();
    // The clip once at volume() * volumeScale, beside whatever else plays.
    void PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale = 1.0f);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId id;
        float scale;
    };

    float HeardVolume(float scale) const;
    // The current engine's mixer, moving this source's bookkeeping over to it if need be.
    std::shared_ptr<Mixer> CurrentMixer();
    void StopVoices();
    void PruneOneShots();

    AudioClipRef clipRef;
    float volumeValue = 1.0f;
    float pitchValue = 1.0f;
    bool loopFlag = false;
    bool muteFlag = false;
    float startTime = 0.0f;
    VoiceId voice;
    std::vector<OneShot> oneShots;
    std::weak_ptr<Mixer> mixer; // the one the voices above run on
};

} // namespace platform
