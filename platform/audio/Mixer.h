#pragma once
// Software mixer: a fixed set of voices, each playing one clip, summed into interleaved stereo float
// at the output rate (clips of other rates and pitches are resampled by linear interpolation). The
// sum, times the master volume, goes through a peak limiter (Limiter): loud stacks are turned down
// smoothly and never clip, while a sound that fits passes unchanged.
//
// Threads: every method but Advance may be called from any thread; one mutex guards the voices and each call
// holds it only briefly (Mix for one block). With a real device its audio thread calls Mix while the
// game thread starts and steers voices; without one the game thread calls Advance once a frame
// instead, which mixes into a scratch buffer so that voices end and wrap exactly as they would on a
// device. Never drive one mixer both ways. Mix allocates nothing; clips of ended voices are released
// on the next call from the game side (Play, Stop, StopAll, Advance), never on the audio thread.
//
// Values are sanitised, not rejected: volume is clamped to 0..1, pitch to 0..kMaxPitch (negative
// reads as 0: the voice holds its place and is silent, so a bad pitch never plays a clip
// backwards or ends it early), pan to -1..1; NaN reads as 0.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Limiter.h"
#include "platform/audio/VoiceId.h"
#include "platform/audio/VoiceParams.h"

namespace platform {

class Mixer {
public:
    static constexpr float kMaxPitch = 8.0f;

    explicit Mixer(int outputRate = 48000, int voiceCount = 64);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int OutputRate() const { return outputRate; }
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    // Starts a voice; an unset id (and a warning) when there is no clip or every voice is busy.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params = {});
    // Fire and forget: the voice frees itself when the clip ends.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volume = 1.0f, float pitch = 1.0f);
    void Stop(VoiceId id);
    void StopAll();

    // Calls on a dead id do nothing; reads of a dead id give 0 / false / null.
    bool IsAlive(VoiceId id) const;   // started and not ended, paused or not
    bool IsPlaying(VoiceId id) const; // alive and not paused
    bool IsPaused(VoiceId id) const;
    int AliveVoices() const;
    void SetPaused(VoiceId id, bool paused);
    void Pause(VoiceId id) { SetPaused(id, true); }
    void Resume(VoiceId id) { SetPaused(id, false); }
    void SetVolume(VoiceId id, float volume);
    float Volume(VoiceId id) const;
    void SetPitch(VoiceId id, float pitch);
    float Pitch(VoiceId id) const;
    void SetPan(VoiceId id, float pan);
    float Pan(VoiceId id) const;
    void SetLoop(VoiceId id, bool loop);
    bool IsLooping(VoiceId id) const;
    // Seconds into the clip. Setting is clamped to 0..length; a looping voice wraps, a time at the
    // end ends a one-shot on the next mix.
    float Time(VoiceId id) const;
    void SetTime(VoiceId id, float seconds);
    std::shared_ptr<const AudioClip> Clip(VoiceId id) const;

    // The listener's volume 0..1, multiplying every voice.
    void SetMasterVolume(float volume);
    float MasterVolume() const;

    // Overwrites out[0 .. 2*frames) with interleaved stereo, every sample within +-Limiter::kCeiling.
    void Mix(float* out, int frames);
    // Headless, game thread only: mixes `seconds` of output (fractions of a frame carry over to the
    // next call).
    void Advance(float seconds);
    // Largest absolute sample of the last Mix or Advance: lets tests and the headless game see
    // whether anything sounds.
    float LastPeak() const { return lastPeak.load(std::memory_order_relaxed); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double position = 0.0; // in clip frames
        double step = 0.0;     // clip frames per output frame
        float volume = 1.0f;
        float pitch = 1.0f;
        float pan = 0.0f;
        bool loop = false;
        bool paused = false;
        bool alive = false;
        uint32_t generation = 1;
    };

    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;
    void SetStep(Voice& v) const;
    void End(Voice& v);
    void ReleaseEnded();
    void MixVoice(Voice& v, float* out, int frames);

    const int outputRate;
    mutable std::mutex mutex;
    std::vector<Voice> voices;
    uint32_t cursor = 0;
    float masterVolume = 1.0f;
    Limiter limiter;
    std::atomic<float> lastPeak{0.0f};
    std::vector<float> scratch; // Advance's output, never read
    double carryFrames = 0.0;
};

} // namespace platform
