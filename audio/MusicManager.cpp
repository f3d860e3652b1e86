/*
 * Keeps one music track going across scenes. mIsOn is the switch and mAudioHasBegin tells whether
 * the current track was started; TurnOn brings the two together. Code that changes the clip clears
 * mAudioHasBegin and calls TurnOn again, so the new track starts only if the switch is on.
 */
#include "audio/MusicManager.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"

using namespace platform;

namespace {

const char* const kMusicIsOnKey = "musicIsOn";
const char* const kMusicVolumeKey = "musicVolume";

} // namespace

Ref<MusicManager> MusicManager::mInstance;
bool MusicManager::mAudioHasBegin = false;
bool MusicManager::mIsOn = true;
bool MusicManager::mWasOnBeforeLosingFocus = true;

void MusicManager::Reflect(TypeBuilder<MusicManager>& b) {
    b.Field<&MusicManager::defaultMusicAudioClip>()
        .Field<&MusicManager::levelMusic>()
        .Field<&MusicManager::globalVolume>();
}

// A duplicate has another id, so its end leaves the live manager's state alone.
MusicManager::~MusicManager() {
    // The live instance's music goes with it; an engine torn down skips OnDestroy, and a handle left
    // behind could name a component of the next one.
    if (mInstance.Id() == Id()) {
        mInstance = nullptr;
        mAudioHasBegin = false;
    }
}

MusicManager* MusicManager::GetInstance() { return mInstance.Get(); }

AudioSource* MusicManager::OwnSource() const { return GetComponent<AudioSource>(); }

// On a duplicate this is the live manager's source, not its own. Null when no manager lives or it
// has no source.
AudioSource* MusicManager::InstanceSource() const {
    MusicManager* instance = mInstance.Get();
    return instance ? instance->OwnSource() : nullptr;
}

void MusicManager::Awake() {
    std::string stored = Preferences::GetString(kMusicIsOnKey, "");
    // Only the exact text "false" switches music off; a missing key reads as empty and counts as
    // on.
    mIsOn = stored != "false";
    mWasOnBeforeLosingFocus = mIsOn;
    Log::Info("MusicManager musicIsOn=", stored);

    if (mInstance && mInstance.Get() != this) {
        Log::Info("MusicManager Destroying new instance");
        Engine::Current().Destroy(&gameObject());
        return;
    }
    Log::Info("MusicManager Assigning instance");
    mInstance = this;
    globalVolume = Preferences::GetFloat(kMusicVolumeKey, 0.5f);
    Engine::Current().DontDestroyOnLoad(&gameObject());
    // A source the scene sets to play on its own starts the track before Start; the stored switch wins.
    if (AudioSource* source = OwnSource(); source && !mIsOn) {
        source->playOnAwake = false;
        source->Stop();
    }
}

void MusicManager::Start() {
    Log::Info("MusicManager Start");
    if (mIsOn) TurnOn(true, true);
}

// Neither call stores the switch, so quitting in the background keeps the player's choice in the
// preferences.
void MusicManager::OnApplicationFocus(bool focusStatus) {
    if (!focusStatus) {
        mWasOnBeforeLosingFocus = mIsOn;
        TurnOn(false, false);
    } else {
        TurnOn(mWasOnBeforeLosingFocus, false);
    }
}

AudioClipRef MusicManager::GetPlayingAudioClip() const {
    if (!mAudioHasBegin) return {};
    AudioSource* source = InstanceSource();
    return source ? source->clip() : AudioClipRef();
}

void MusicManager::TurnOn(bool shouldTurnOn, bool shouldSaveToPref) {
    Log::Info("MusicManager::TurnOn ", shouldTurnOn, " mAudioHasBegin=", mAudioHasBegin);
    mIsOn = shouldTurnOn;
    if (shouldSaveToPref) Preferences::SetString(kMusicIsOnKey, mIsOn ? "true" : "false");
    if (!mIsOn) {
        StopMusic();
        return;
    }
    AudioSource* source = OwnSource();
    // Turning on twice does not restart a track that has begun.
    if (mAudioHasBegin || !source) return;
    // Set even when there is no clip; the swap methods clear it again before they try to play.
    mAudioHasBegin = true;
    if (source->clip()) {
        source->SetVolume(globalVolume);
        source->Play();
    }
}

void MusicManager::StopMusic() {
    if (!mAudioHasBegin) return;
    mAudioHasBegin = false;
    if (AudioSource* source = OwnSource()) source->Stop();
}

void MusicManager::SwapMusic(const AudioClipRef& musicClip) {
    if (AudioSource* source = InstanceSource()) {
        source->SetClip(musicClip);
        // Without this TurnOn would return early for a track already begun, and the new clip would
        // not be started.
        mAudioHasBegin = false;
        source->SetLoop(true);
        source->SetVolume(globalVolume);
        TurnOn(mIsOn, false);
    }
}

void MusicManager::SwapToDefaultMusic() {
    if (AudioSource* own = OwnSource()) own->Stop();
    AudioSource* source = InstanceSource();
    if (source && !defaultMusicAudioClip.empty()) {
        // The upper bound is left out of the draw: three tracks give index 0, 1 or 2.
        int index = Random::Range(0, static_cast<int>(defaultMusicAudioClip.size()));
        source->SetClip(defaultMusicAudioClip[static_cast<size_t>(index)]);
        source->SetLoop(true);
        source->SetVolume(globalVolume);
    }
    mAudioHasBegin = false;
    TurnOn(mIsOn, false);
}

void MusicManager::FadeOutMusic() {
    // The fade spans many frames, so it holds a Ref and looks the source up each time, ending if
    // the source is gone.
    if (AudioSource* source = InstanceSource()) StartSequence(FadeOut(Ref<AudioSource>(source)));
}

Sequence MusicManager::FadeOut(Ref<AudioSource> source) {
    for (;;) {
        AudioSource* s = source.Get();
        if (!s) co_return;
        if (s->volume() > 0.0f) {
            // At 60 frames a second each step takes off about 0.00083, so a volume of 0.5 needs
            // some 600 frames. The fade stands still while deltaTime is 0.
            s->SetVolume(s->volume() - kFadePerSecond * Time::deltaTime());
            co_await NextFrame();
        } else {
            // globalVolume was not touched by the fade, so the next track starts at full setting
            // again. With the clip removed, nothing can play until a swap sets one.
            StopMusic();
            s->SetClip(nullptr);
            co_return;
        }
    }
}

// Call this before swapping tracks during a fade: the swap resets the volume but does not end the
// sequence, which would go on lowering the new track.
void MusicManager::StopFadingOut() { StopAllSequences(); }

void MusicManager::SetGlobalVolume(float volume) {
    if (AudioSource* source = InstanceSource()) {
        source->SetVolume(volume);
        // Kept in step with the source because later tracks take their starting volume from this
        // field.
        globalVolume = volume;
        Preferences::SetFloat(kMusicVolumeKey, volume);
    } else {
        Preferences::SetFloat(kMusicVolumeKey, globalVolume);
    }
}
