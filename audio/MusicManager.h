#pragma once
// Plays one looping music track at a time on the AudioSource of its own object. One live instance,
// reached through GetInstance(): it survives scene loads, and a copy that a later scene brings destroys
// its object on creation (after re-reading the stored switch). The switch ("musicIsOn", "true"/"false",
// missing means on) and the volume ("musicVolume", 0..1, default 0.5) are kept in the preferences; the
// switch follows the application's focus without being stored. Put the manager before its AudioSource
// on the object, so that a duplicate's source never starts. Main thread only.
#include <vector>

#include "platform/Component.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"

namespace platform {
class AudioSource;
}

class MusicManager : public platform::Component {
    NR_COMPONENT(MusicManager, platform::Component)
public:
    static constexpr float kFadePerSecond = 0.05f; // a track at 0.5 fades in 10 s of game time

    // Class-wide, so they outlive a destroyed duplicate; the music toggle and the world screen read them.
    static bool mAudioHasBegin; // music started for the current track; cleared when it changes or stops
    static bool mIsOn;
    static bool mWasOnBeforeLosingFocus;

    std::vector<platform::AudioClipRef> defaultMusicAudioClip; // menu tracks, one picked at random
    std::vector<platform::AudioClipRef> levelMusic;            // level tracks, picked by the game screen
    float globalVolume = 1.0f;                                 // replaced on creation by the stored value

    ~MusicManager() override;

    // Null when no manager lives.
    static MusicManager* GetInstance();

    void Awake() override;
    void Start() override;
    void OnApplicationFocus(bool focusStatus) override;

    bool IsOn() const { return mIsOn; }
    bool IsPlaying() const { return mAudioHasBegin; }
    // Unset unless music has begun.
    platform::AudioClipRef GetPlayingAudioClip() const;

    void TurnOn(bool shouldTurnOn, bool shouldSaveToPref);
    // The clip becomes the looping track, from its start, heard if the switch is on.
    void SwapMusic(const platform::AudioClipRef& musicClip);
    // A random menu track; without any, the current clip plays again.
    void SwapToDefaultMusic();
    void StopMusic();
    void FadeOutMusic();
    // Ends every sequence of the manager, a running fade with them.
    void StopFadingOut();
    // Without a source only the volume in use is stored again.
    void SetGlobalVolume(float volume);

private:
    static platform::Ref<MusicManager> mInstance;
    platform::AudioSource* OwnSource() const;
    platform::AudioSource* InstanceSource() const;
    platform::Sequence FadeOut(platform::Ref<platform::AudioSource> source);
};
