#pragma once
// Plays every short sound of the game on a pool of kPoolSize reusable players, and keeps the sound
// switch ("soundIsOn", "true"/"false") and volume ("soundVolume", 0..1) in the preferences; a volume
// change also goes to the ads (AdVolumeSink). One live instance, reached through GetInstance(): it
// survives scene loads, and a copy that a later scene brings destroys its object on creation.
// Volumes are fractions 0..1 (-1 means globalVolume where noted). Main thread only.
#include <vector>

#include "audio/PooledAudioSource.h"
#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"

class SoundFxManager : public platform::Component {
    NR_COMPONENT(SoundFxManager, platform::Component)
public:
    static constexpr int kPoolSize = 32;
    static constexpr float kFadePerSecond = 0.125f; // a full-volume sound fades in 8 s of game time

    ~SoundFxManager() override;

    static platform::Ref<SoundFxManager> mInstance;

    platform::AudioClipRef popupOpenSound, explosionSound, joystickNavSound, buttonClickSound, screenSplatSound,
        shootingSound, startLevelSound, enemyWeakBoxHitSound, levelClearSound, levelFailSound, worldUnlockSound,
        menuSlidingSound, ouchSound, newHighScoreSound, collisionSound, wallCollisionSound, objectFallSound,
        grabPieceSound, scoreSound;
    float globalVolume = 1.0f;
    platform::AudioClipRef crashSound, landingSound;
    std::vector<platform::Ref<PooledAudioSource>> audioSources;
    int currentAudioSourceIndex = 0;

    // Null when no manager lives.
    static SoundFxManager* GetInstance();

    void Awake() override;
    void Start() override;

    bool IsOn() const { return mIsOn; }
    virtual void TurnOn(bool shouldTurnOn);
    void SetGlobalVolume(float volume);
    // Only the volume in use: stores nothing, tells nobody.
    void OnSoundVolumeChanged(int percent);

    // One-shots on a pooled player; nothing while the switch is off or without a clip.
    void Play(const platform::AudioClipRef& audioClipToPlay);
    // The volume is passed on as given (-1 is not translated here).
    void Play(const platform::AudioClipRef& audioClipToPlay, float volume);
    void Play(const platform::AudioClipRef& clip, float volume, float pitch);
    // Pitch 1.65 minus a uniform 0..0.75 when asked, else 1.
    void PlayRandomPitch(const platform::AudioClipRef& clip, bool shouldRandomizePitch, float volume);
    void PlayClickSound();

    // A looping sound on a pooled player (started paused while the switch is off); the caller stops
    // it with the player's Stop. Null without a clip. Hold the result as a Ref across frames.
    PooledAudioSource* Loop(const platform::AudioClipRef& audioClipToPlay);
    PooledAudioSource* Loop(const platform::AudioClipRef& audioClipToPlay, float volume);

    // A caller's own source: only the switch and the volume are applied before it plays.
    void Play(platform::AudioSource* audioSourceToPlay);
    void Play(platform::AudioSource* audioSourceToPlay, float volume);
    // Loops regardless of the switch.
    void Loop(platform::AudioSource* audioSource, float volume);

    void StopAllSounds();
    // Fades out and then stops every pooled player whose clip is this one.
    void FadeOut(const platform::AudioClipRef& audioClip);
    bool IsPlaying(const platform::AudioClipRef& audioClip) const;
    PooledAudioSource* GetAudioSourcePlaying(const platform::AudioClipRef& audioClip) const;
    // A free player if there is one; else the one under the cursor, sparing looping ones unless all loop.
    PooledAudioSource* GetFreeAudioSource();

    void PlayMusic();
    void StopMusic();

private:
    platform::Sequence FadeOutSequence(platform::Ref<PooledAudioSource> slot, unsigned playCount);
    PooledAudioSource* Slot(int index) const;
    float VolumeOrGlobal(float volume) const { return volume == -1.0f ? globalVolume : volume; }

    bool mIsOn = true;
    platform::Ref<platform::AudioSource> musicAudioSource;
};
