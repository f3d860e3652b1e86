/*
 * Routes sound requests to a ring of pooled players: a clip request checks the switch, asks
 * GetFreeAudioSource for a slot and starts the clip there, which is what marks the slot busy.
 * Awake has to run before that, as it reads the stored settings and fills the pool. Music and
 * sources owned by callers go past the pool, so stopping all sounds or looking up a clip does not
 * reach them unless the source belongs to a slot. Fades run as sequences over several frames and
 * use the slot's play count to notice that it has moved on.
 */
#include "audio/SoundFxManager.h"

#include "audio/AdVolumeSink.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"

using namespace platform;

namespace {

const char* const kSoundIsOnKey = "soundIsOn";
const char* const kSoundVolumeKey = "soundVolume";

} // namespace

Ref<SoundFxManager> SoundFxManager::mInstance;

// The pool list is a registered field, so a scene can supply its own players; Awake builds the
// pool only when that list is empty. The switch and the music source are not registered and are
// set in Awake and Start.
void SoundFxManager::Reflect(TypeBuilder<SoundFxManager>& b) {
    b.Field<&SoundFxManager::popupOpenSound>()
        .Field<&SoundFxManager::explosionSound>()
        .Field<&SoundFxManager::joystickNavSound>()
        .Field<&SoundFxManager::buttonClickSound>()
        .Field<&SoundFxManager::screenSplatSound>()
        .Field<&SoundFxManager::shootingSound>()
        .Field<&SoundFxManager::startLevelSound>()
        .Field<&SoundFxManager::enemyWeakBoxHitSound>()
        .Field<&SoundFxManager::levelClearSound>()
        .Field<&SoundFxManager::levelFailSound>()
        .Field<&SoundFxManager::worldUnlockSound>()
        .Field<&SoundFxManager::menuSlidingSound>()
        .Field<&SoundFxManager::ouchSound>()
        .Field<&SoundFxManager::newHighScoreSound>()
        .Field<&SoundFxManager::collisionSound>()
        .Field<&SoundFxManager::wallCollisionSound>()
        .Field<&SoundFxManager::objectFallSound>()
        .Field<&SoundFxManager::grabPieceSound>()
        .Field<&SoundFxManager::scoreSound>()
        .Field<&SoundFxManager::globalVolume>()
        .Field<&SoundFxManager::crashSound>()
        .Field<&SoundFxManager::landingSound>()
        .Field<&SoundFxManager::audioSources>()
        .Field<&SoundFxManager::currentAudioSourceIndex>()
        .Message<&SoundFxManager::OnSoundVolumeChanged>("OnSoundVolumeChanged");
}

SoundFxManager::~SoundFxManager() {
    // An engine torn down skips OnDestroy; a handle left behind could name a component of the next one.
    if (mInstance.Id() == Id()) mInstance = nullptr;
}

SoundFxManager* SoundFxManager::GetInstance() { return mInstance.Get(); }

void SoundFxManager::Awake() {
    std::string stored = Preferences::GetString(kSoundIsOnKey, "true");
    // Just the exact text "true" means on. A missing key counts as on through the default, while
    // "True" or "1" would read as off.
    mIsOn = stored == "true";
    Log::Info("SoundFxManager::Awake soundIsOn=", stored, " mIsOn=", mIsOn);

    if (mInstance && mInstance.Get() != this) {
        Log::Info("Destroying SoundFXManager");
        Engine::Current().Destroy(&gameObject());
        // Leaves before mInstance and the pool are touched, so the first manager stays in charge
        // and no second set of players is built.
        return;
    }
    mInstance = this;
    currentAudioSourceIndex = 0;

    if (audioSources.empty()) {
        audioSources.resize(kPoolSize);
        for (int i = 0; i < kPoolSize; ++i) {
            GameObject* o = Engine::Current().CreateObject("PooledAudioSource");
            auto* slot = o->AddComponent<PooledAudioSource>();
            audioSources[i] = slot;
            // Gives the slot its AudioSource; until then a play on it would do nothing.
            slot->Init();
            o->transform().SetParent(&transform());
        }
    }
    // Replaces whatever volume the scene gave this component; 1 when nothing is stored yet.
    globalVolume = Preferences::GetFloat(kSoundVolumeKey, 1.0f);
    Engine::Current().DontDestroyOnLoad(&gameObject());
}

// The music source is the AudioSource on the manager's own object, not one of the pool. Without
// one the handle stays null and PlayMusic and StopMusic do nothing.
void SoundFxManager::Start() {
    auto* own = GetComponent<AudioSource>();
    musicAudioSource = own;
    Log::Info("audioSource=", own ? Str(gameObject().name, " (AudioSource)") : std::string("null"));
}

// Pauses or resumes the pooled loops only: one-shots already playing run to their end, and new
// ones are refused by the Play methods while off.
void SoundFxManager::TurnOn(bool shouldTurnOn) {
    mIsOn = shouldTurnOn;
    for (int i = 0; i < static_cast<int>(audioSources.size()); ++i)
        if (PooledAudioSource* s = Slot(i); s && s->IsLooping()) s->Pause(!mIsOn);
    Preferences::SetString(kSoundIsOnKey, mIsOn ? "true" : "false");
}

// Applies to sounds started from now on; the ones already playing keep the volume they were given.
void SoundFxManager::SetGlobalVolume(float volume) {
    globalVolume = volume;
    Preferences::SetFloat(kSoundVolumeKey, globalVolume);
    AdVolumeSink::SetVolume(globalVolume);
}

void SoundFxManager::OnSoundVolumeChanged(int percent) { globalVolume = static_cast<float>(percent) / 100.0f; }

void SoundFxManager::Play(const AudioClipRef& audioClipToPlay) { Play(audioClipToPlay, globalVolume); }

void SoundFxManager::Play(const AudioClipRef& audioClipToPlay, float volume) {
    // Tested before a slot is asked for, because GetFreeAudioSource moves the cursor even if
    // nothing is played afterwards.
    if (!mIsOn || !audioClipToPlay) return;
    if (PooledAudioSource* s = GetFreeAudioSource()) s->Play(audioClipToPlay, volume);
}

void SoundFxManager::Play(const AudioClipRef& clip, float volume, float pitch) {
    if (!mIsOn || !clip) return;
    PooledAudioSource* s = GetFreeAudioSource();
    if (!s || !s->audioSource) return;
    // Pitch and volume go on the source first and PlayOnly then leaves them alone; the pooled Play
    // would set the pitch back to 1.
    s->audioSource->SetPitch(pitch);
    s->audioSource->SetVolume(VolumeOrGlobal(volume));
    s->PlayOnly(clip);
}

void SoundFxManager::PlayRandomPitch(const AudioClipRef& clip, bool shouldRandomizePitch, float volume) {
    if (!mIsOn || !clip) return;
    PooledAudioSource* s = GetFreeAudioSource();
    if (!s || !s->audioSource) return;
    // The random pitch lies between 0.9 and 1.65; a draw of 0.25, for example, gives 1.4.
    s->audioSource->SetPitch(shouldRandomizePitch ? 1.65f - Random::Range(0.0f, 0.75f) : 1.0f);
    s->audioSource->SetVolume(VolumeOrGlobal(volume));
    s->PlayOnly(clip);
}

void SoundFxManager::PlayClickSound() { Play(buttonClickSound); }

PooledAudioSource* SoundFxManager::Loop(const AudioClipRef& audioClipToPlay) { return Loop(audioClipToPlay, globalVolume); }

PooledAudioSource* SoundFxManager::Loop(const AudioClipRef& audioClipToPlay, float volume) {
    if (!audioClipToPlay) return nullptr;
    PooledAudioSource* s = GetFreeAudioSource();
    if (!s) return nullptr;
    s->Loop(audioClipToPlay, volume);
    // Started even while off, so that turning sound on makes it heard.
    if (!mIsOn) s->Pause(true);
    // The slot remains part of the pool: once every slot loops, a later request may take this one
    // over for another sound.
    return s;
}

void SoundFxManager::Play(AudioSource* audioSourceToPlay) {
    if (!mIsOn || !audioSourceToPlay) return;
    audioSourceToPlay->SetVolume(globalVolume);
    audioSourceToPlay->Play();
}

void SoundFxManager::Play(AudioSource* audioSourceToPlay, float volume) {
    if (!mIsOn || !audioSourceToPlay) return;
    audioSourceToPlay->SetVolume(VolumeOrGlobal(volume));
    audioSourceToPlay->Play();
}

void SoundFxManager::Loop(AudioSource* audioSource, float volume) {
    if (!audioSource) return;
    audioSource->SetLoop(true);
    audioSource->SetPitch(1.0f);
    audioSource->SetVolume(volume);
    audioSource->Play();
}

void SoundFxManager::StopAllSounds() {
    for (int i = 0; i < static_cast<int>(audioSources.size()); ++i)
        if (PooledAudioSource* s = Slot(i)) s->Stop();
}

void SoundFxManager::FadeOut(const AudioClipRef& audioClip) {
    for (int i = 0; i < static_cast<int>(audioSources.size()); ++i) {
        PooledAudioSource* s = Slot(i);
        // The play count is taken now, so the sequence is tied to the sound running at this moment
        // and not to the slot.
        if (s && s->audioSource && s->audioSource->clip() == audioClip)
            StartSequence(FadeOutSequence(Ref<PooledAudioSource>(s), s->PlayCount()));
    }
}

// Lowers the volume once a frame, in proportion to the frame's time: from 0.5 at 0.125 a second it
// takes 4 s, and a 0.02 s frame takes off 0.0025. The slot is looked up and its count compared
// again after each wait, since anything may have happened to it between frames.
Sequence SoundFxManager::FadeOutSequence(Ref<PooledAudioSource> slot, unsigned playCount) {
    for (;;) {
        PooledAudioSource* s = slot.Get();
        // The slot went on to another sound (or away): that one is not ours to fade.
        if (!s || !s->audioSource || s->PlayCount() != playCount) co_return;
        AudioSource& source = *s->audioSource;
        if (source.volume() > 0.0f) {
            source.SetVolume(source.volume() - kFadePerSecond * Time::deltaTime());
            co_await NextFrame();
        } else {
            s->Stop();
            co_return;
        }
    }
}

bool SoundFxManager::IsPlaying(const AudioClipRef& audioClip) const { return GetAudioSourcePlaying(audioClip) != nullptr; }

PooledAudioSource* SoundFxManager::GetAudioSourcePlaying(const AudioClipRef& audioClip) const {
    for (int i = 0; i < static_cast<int>(audioSources.size()); ++i) {
        PooledAudioSource* s = Slot(i);
        // The busy test is needed because Stop leaves the clip on the source. A paused loop counts
        // as playing, and so does a one-shot during the margin after its end.
        if (s && !s->isAvailable && s->audioSource && s->audioSource->clip() == audioClip) return s;
    }
    return nullptr;
}

// The index is not checked, so callers must keep it within the list. The result is null when the
// slot's component is gone.
PooledAudioSource* SoundFxManager::Slot(int index) const { return audioSources[static_cast<size_t>(index)].Get(); }

// Picks a slot without marking it busy; the play that follows does that. With 4 slots, the cursor
// at 2, slot 2 busy and slot 3 free, it returns slot 3 and moves the cursor to 0. The result can
// be null, so callers test it.
PooledAudioSource* SoundFxManager::GetFreeAudioSource() {
    const int n = static_cast<int>(audioSources.size());
    if (n == 0) return nullptr;
    int c = currentAudioSourceIndex;
    if (c < 0 || c >= n) c = 0; // a scene may hand over any number
    // Walk from the cursor to the first free slot; all busy: the one under the cursor.
    int chosen = c;
    for (int k = 0; k < n; ++k) {
        int i = (c + k) % n;
        PooledAudioSource* s = Slot(i);
        if (s && s->isAvailable) {
            chosen = i;
            break;
        }
    }
    // A slot whose player is gone counts as looping too, so that the search below passes over it.
    auto looping = [&](int i) {
        PooledAudioSource* s = Slot(i);
        return !s || (s->audioSource && s->audioSource->loop());
    };
    // Take over a loop only when every slot loops.
    if (looping(chosen)) {
        // With 4 busy slots, the cursor at 1 and loops in 1 and 2, the search tries 2, then
        // settles on 3. If all four loop, the pick stays at 2, the one after the cursor.
        int pick = (c + 1) % n;
        for (int k = 1; k < n; ++k) {
            int i = (chosen + k) % n;
            if (!looping(i)) {
                pick = i;
                break;
            }
        }
        chosen = pick;
    }
    // Moving past the chosen slot makes requests under full load take over one slot after another
    // instead of cutting off the sound just started.
    currentAudioSourceIndex = (chosen + 1) % n;
    return Slot(chosen);
}

void SoundFxManager::PlayMusic() {
    AudioSource* m = musicAudioSource.Get();
    // A repeated call neither restarts the running track nor changes its volume.
    if (m && !m->isPlaying()) {
        m->SetVolume(globalVolume);
        m->Play();
    }
}

void SoundFxManager::StopMusic() {
    AudioSource* m = musicAudioSource.Get();
    if (m && m->isPlaying()) m->Stop();
}
