/*
 * Keeps a source's settings and the ids of the voices it started, while the mixer does the
 * sounding. Play and PlayOneShot get their mixer through CurrentMixer, which binds this source to
 * it; the other calls lock that weak pointer and skip the mixer if it is gone. Setters store the
 * value first, then push it to the voices still running, so settings hold with or without
 * playback. Ended voices need no callback, because the mixer ignores stale ids.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSystem.h"

namespace platform {

namespace {

// NaN needs its own test, since std::clamp would hand it back unchanged.
float ClampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

} // namespace

void AudioSource::Reflect(TypeBuilder<AudioSource>& b) {
    b.Field<&AudioSource::clipRef>("clip")
        .Field<&AudioSource::volumeValue>("volume")
        .Field<&AudioSource::pitchValue>("pitch")
        .Field<&AudioSource::loopFlag>("loop")
        .Field<&AudioSource::muteFlag>("mute")
        .Field<&AudioSource::playOnAwake>();
}

// The voice ids, mixer and start time keep their defaults; with copied ids, stopping the copy
// would silence the original.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      playOnAwake(other.playOnAwake),
      clipRef(other.clipRef),
      volumeValue(other.volumeValue),
      pitchValue(other.pitchValue),
      loopFlag(other.loopFlag),
      muteFlag(other.muteFlag) {}

AudioSource::~AudioSource() {
    // An engine torn down skips OnDestroy; the mixer may outlive it.
    StopVoices();
}

void AudioSource::Awake() {
    // The reflected fields are bound directly, past the setters' checks, so the same limits are
    // applied here. NaN fails both comparisons and is tested by itself.
    if (std::isnan(volumeValue) || volumeValue < 0.0f || volumeValue > 1.0f) {
        Log::Warning("AudioSource on \"", gameObject().name, "\": volume ", volumeValue, " is outside 0..1, clamped");
        volumeValue = ClampVolume(volumeValue);
    }
    if (!std::isfinite(pitchValue)) {
        Log::Warning("AudioSource on \"", gameObject().name, "\": pitch ", pitchValue, " is not a number, using 1");
        pitchValue = 1.0f;
    }
}

void AudioSource::OnEnable() {
    // Testing the clip first keeps a source with no clip quiet instead of drawing Play's warning.
    if (playOnAwake && clipRef.IsSet()) Play();
}

void AudioSource::OnDisable() { StopVoices(); }

void AudioSource::OnDestroy() { StopVoices(); }

void AudioSource::SetClip(AudioClipRef newClip) {
    // Setting the same clip again returns before the stop, so playback carries on.
    if (newClip == clipRef && newClip.Name() == clipRef.Name()) return;
    if (auto m = mixer.lock(); m && voice.IsSet()) m->Stop(voice);
    voice = {};
    startTime = 0.0f;
    clipRef = std::move(newClip);
}

// Mute leaves volumeValue alone, so unmuting finds the old level. The product may pass 1: volume
// 0.5 at scale 3 gives 1.5, which the mixer clamps to 1.
float AudioSource::HeardVolume(float scale) const { return muteFlag ? 0.0f : volumeValue * scale; }

void AudioSource::SetVolume(float v) {
    volumeValue = ClampVolume(v);
    if (auto m = mixer.lock()) {
        m->SetVolume(voice, HeardVolume(1.0f));
        // Each one-shot is worked out again from its own scale, so the balance between them
        // survives a volume change.
        for (const OneShot& s : oneShots) m->SetVolume(s.id, HeardVolume(s.scale));
    }
}

void AudioSource::SetPitch(float p) {
    pitchValue = std::isfinite(p) ? p : 1.0f;
    if (auto m = mixer.lock()) {
        m->SetPitch(voice, pitchValue);
        for (const OneShot& s : oneShots) m->SetPitch(s.id, pitchValue);
    }
}

void AudioSource::SetLoop(bool on) {
    loopFlag = on;
    if (auto m = mixer.lock()) m->SetLoop(voice, on);
}

void AudioSource::SetMute(bool on) {
    muteFlag = on;
    // Storing the same volume again makes SetVolume send every voice its new HeardVolume.
    SetVolume(volumeValue);
}

float AudioSource::time() const {
    // Once the voice has ended this falls back to startTime, which Play set to 0 unless SetTime
    // changed it since.
    if (auto m = mixer.lock(); m && m->IsAlive(voice)) return m->Time(voice);
    return startTime;
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0.0f;
    float length = clipRef.Length();
    startTime = std::clamp(seconds, 0.0f, length);
    if (auto m = mixer.lock(); m && m->IsAlive(voice)) m->SetTime(voice, startTime);
}

bool AudioSource::isPlaying() const {
    auto m = mixer.lock();
    if (!m) return false;
    if (m->IsPlaying(voice)) return true;
    return std::any_of(oneShots.begin(), oneShots.end(), [&](const OneShot& s) { return m->IsPlaying(s.id); });
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled() || IsDestroyed()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    auto clip = clipRef.Get();
    if (!clip) {
        Log::Warning("AudioSource on \"", gameObject().name, "\": Play without a clip");
        return;
    }
    // Must come before voice is tested: a change of mixer clears the old ids. The clip was checked
    // earlier still, so a Play that fails there leaves the running voice alone.
    std::shared_ptr<Mixer> m = CurrentMixer();
    if (voice.IsSet()) m->Stop(voice);
    VoiceParams params;
    params.volume = HeardVolume(1.0f);
    params.pitch = pitchValue;
    params.loop = loopFlag;
    params.startTime = startTime;
    voice = m->Play(clip, params);
    // The start time serves one Play; the next begins at 0 unless SetTime is called again.
    startTime = 0.0f;
}

void AudioSource::Pause() {
    if (auto m = mixer.lock()) {
        m->Pause(voice);
        for (const OneShot& s : oneShots) m->Pause(s.id);
    }
}

void AudioSource::UnPause() {
    if (auto m = mixer.lock()) {
        m->Resume(voice);
        for (const OneShot& s : oneShots) m->Resume(s.id);
    }
}

void AudioSource::Stop() {
    StopVoices();
    startTime = 0.0f;
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShotClip, float volumeScale) {
    if (!IsActiveAndEnabled() || IsDestroyed()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    auto clip = oneShotClip.Get();
    if (!clip) {
        Log::Warning("AudioSource on \"", gameObject().name, "\": PlayOneShot without a clip");
        return;
    }
    // Has no upper limit here; the mixer clamps the final product.
    float scale = std::isnan(volumeScale) ? 0.0f : std::max(0.0f, volumeScale);
    std::shared_ptr<Mixer> m = CurrentMixer();
    // Drops finished shots before adding another, or the list would grow with every call until the
    // next StopVoices.
    PruneOneShots();
    VoiceParams params;
    params.volume = HeardVolume(scale);
    params.pitch = pitchValue;
    VoiceId id = m->Play(clip, params);
    if (id.IsSet()) oneShots.push_back({id, scale});
}

std::shared_ptr<Mixer> AudioSource::CurrentMixer() {
    const std::shared_ptr<Mixer>& current = AudioSystem::Current().SharedMixer();
    // An id is just a slot and generation, so on another mixer it could match an unrelated voice.
    // The old ids are therefore dropped before the pointer moves. A source that has not played yet
    // takes this path too, with nothing to stop.
    if (mixer.lock() != current) {
        // All of a source's voices live on one mixer; an older mixer's went with its engine.
        StopVoices();
        mixer = current;
    }
    return current;
}

void AudioSource::StopVoices() {
    if (auto m = mixer.lock()) {
        if (voice.IsSet()) m->Stop(voice);
        for (const OneShot& s : oneShots) m->Stop(s.id);
    }
    // Cleared even when the mixer is gone, so repeated calls from OnDisable, OnDestroy and the
    // destructor find nothing left to do.
    voice = {};
    oneShots.clear();
}

void AudioSource::PruneOneShots() {
    auto m = mixer.lock();
    // Paused shots still count as alive and stay, so UnPause can reach them.
    std::erase_if(oneShots, [&](const OneShot& s) { return !m || !m->IsAlive(s.id); });
}

} // namespace platform
