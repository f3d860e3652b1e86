/*
 * Runs the life cycle of one pooled sound slot: a play or loop drops the end call still expected,
 * marks the slot busy, sets up the source and starts it. A one-shot then books a delayed
 * OnDonePlaying, which frees the slot, while a loop stays busy until Stop. Booked calls are not
 * withdrawn, so doneExpected and doneDue decide whether an arriving one still counts. Init has to
 * come first: without a source the play methods return and change nothing.
 */
#include "audio/PooledAudioSource.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace platform;

void PooledAudioSource::Reflect(TypeBuilder<PooledAudioSource>& b) {
    b.Field<&PooledAudioSource::audioSource>()
        .Field<&PooledAudioSource::isAvailable>()
        .Message<&PooledAudioSource::OnDonePlaying>("OnDonePlaying");
}

void PooledAudioSource::Awake() {
    isAvailable = true;
    Engine::Current().DontDestroyOnLoad(&gameObject());
}

void PooledAudioSource::Init() {
    auto* source = gameObject().AddComponent<AudioSource>();
    audioSource = source;
    source->playOnAwake = false;
}

void PooledAudioSource::BeginNewUse() {
    // An end-of-play call still pending belongs to the sound before; from now on it is ignored.
    // (Not CancelInvoke: the engine's CancelInvoke trips over a call it cancelled earlier in the same frame.)
    doneExpected = false;
    ++playCount;
}

// A 2 s clip started at time 10 gets a delay of 2.5 and doneDue 12.5. If a 3 s clip replaces it at
// 11, doneDue becomes 14.5, so the call arriving at 12.5 is too early and OnDonePlaying drops it.
void PooledAudioSource::ScheduleDone(const AudioClipRef& clip) {
    float delay = std::max(0.0f, clip.Length() + kDoneMargin);
    doneDue = Time::time() + delay;
    doneExpected = true;
    Invoke("OnDonePlaying", delay);
}

void PooledAudioSource::Play(const AudioClipRef& audioClipToPlay) {
    AudioSource* s = audioSource.Get();
    if (!s) return;
    BeginNewUse();
    isAvailable = false;
    s->SetVolume(1.0f);
    s->SetLoop(false);
    s->SetPitch(1.0f);
    s->SetTime(0.0f);
    s->SetClip(audioClipToPlay);
    s->Play();
    ScheduleDone(audioClipToPlay);
}

void PooledAudioSource::Play(const AudioClipRef& audioClipToPlay, float volume) {
    AudioSource* s = audioSource.Get();
    if (!s) return;
    BeginNewUse();
    isAvailable = false;
    s->SetLoop(false);
    s->SetVolume(volume);
    s->SetClip(audioClipToPlay);
    s->SetTime(0.0f);
    s->SetPitch(1.0f);
    s->Play();
    ScheduleDone(audioClipToPlay);
}

void PooledAudioSource::PlayOnly(const AudioClipRef& audioClipToPlay) {
    AudioSource* s = audioSource.Get();
    if (!s) return;
    BeginNewUse();
    isAvailable = false;
    s->SetLoop(false);
    s->SetClip(audioClipToPlay);
    s->Play();
    ScheduleDone(audioClipToPlay);
}

void PooledAudioSource::Loop(const AudioClipRef& audioClipToPlay, float volume) {
    AudioSource* s = audioSource.Get();
    if (!s) return;
    BeginNewUse();
    isAvailable = false;
    s->SetLoop(true);
    s->SetPitch(1.0f);
    s->SetVolume(volume);
    s->SetClip(audioClipToPlay);
    s->SetTime(0.0f);
    s->Play();
}

void PooledAudioSource::Pause(bool shouldPause) {
    AudioSource* s = audioSource.Get();
    if (!s) return;
    if (shouldPause) s->Pause();
    else s->UnPause();
}

bool PooledAudioSource::IsLooping() const {
    AudioSource* s = audioSource.Get();
    // Reads the loop flag, not whether sound is heard, so a paused loop still counts and can be
    // resumed.
    return s && s->clip().IsSet() && s->loop();
}

// Frees the slot even if its source is gone. The clip stays set, unlike after OnDonePlaying, so a
// matching clip alone does not mean the slot is in use.
void PooledAudioSource::Stop() {
    BeginNewUse();
    isAvailable = true;
    if (AudioSource* s = audioSource.Get()) {
        s->SetLoop(false);
        s->Stop();
    }
}

void PooledAudioSource::OnDonePlaying() {
    // Calls due clearly before the current one's are left over from replaced sounds. The engine runs a
    // call a hair early (its clock tolerance), so allow a little more than that.
    const float slack = 2e-5f * std::max(1.0f, std::fabs(doneDue));
    if (!doneExpected || Time::time() + slack < doneDue) return;
    doneExpected = false;
    // Tells a fade begun on this sound that it is over.
    ++playCount;
    isAvailable = true;
    if (AudioSource* s = audioSource.Get()) {
        s->Stop();
        s->SetClip(AudioClipRef());
        s->SetLoop(false);
        s->SetPitch(1.0f);
    }
}
