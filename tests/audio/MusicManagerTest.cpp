/*
 * Plays MusicManager against a real AudioSystem and preference store, moving time on by stepping
 * the engine. A test loads a scene from JSON text, calls the manager and then reads the
 * AudioSource beside it, because what the manager reports and what sounds can differ. The instance
 * and mAudioHasBegin are static, and the preferences "musicIsOn" and "musicVolume" carry the
 * switch and the volume from one manager to the next. So the order of storing, loading and
 * destroying matters throughout.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "audio/AudioComponentsGame.h"
#include "audio/MusicManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "TestClip.h"
#include "platform/Preferences.h"
#include "platform/SceneData.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"

using namespace platform;

namespace {

// A fresh engine at 50 frames a second, empty preferences, and the clips "menuA", "menuB" and "level"
// of 4 s each. Music() loads a scene holding a manager on "Music" with its source on "menuA" and
// steps a frame, so that it has started.
class MusicTest : public testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    MusicTest() {
        engine.Add<AudioSystem>();
        dir = std::filesystem::temp_directory_path() / ("nr_music_" + std::to_string(::getpid()));
        // The folder name holds the process id only, so tests of one run share it. It has to be
        // emptied before the store opens it, or the last test's switch and volume would be read
        // back.
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        RegisterAudioComponents();
        RegisterAudioComponentsGame();
        menuA = TestClip("menuA", 4);
        menuB = TestClip("menuB", 4);
        level = TestClip("level", 4);
    }
    ~MusicTest() override { std::filesystem::remove_all(dir); }
    void Frames(int n) { engine.Run(n, kFrame); }
    void LoadNow(const std::string& text, const std::string& scene) {
        engine.LoadSceneData(ParseSceneText(text, scene + ".json", scene));
        // A frame of zero length brings the scene up without any playing time passing.
        engine.Step(0.0f);
    }
    // The source has playOnAwake off, so any sound comes from the manager's own start. The result
    // is null if the object is gone after the first frame, as happens to a duplicate manager. The
    // object name is pasted into the JSON as it is, so it must not contain quotes.
    MusicManager* Music(const std::string& scene = "MenuScene", const std::string& object = "Music") {
        LoadNow(R"({"objects": [{"name": ")" + object + R"(", "components": [
            {"type": "AudioSource", "fields": {"clip": "menuA", "loop": true, "playOnAwake": false}},
            {"type": "MusicManager", "fields": {"defaultMusicAudioClip": ["menuA", "menuB"], "levelMusic": ["level"]}}]}]})",
                scene);
        Frames(1); // Start
        return engine.Find(object) ? engine.Find(object)->GetComponent<MusicManager>() : nullptr;
    }
    // Follows the pointer unchecked, so it is only for managers that have a source beside them.
    static AudioSource& Source(MusicManager* m) { return *m->GetComponent<AudioSource>(); }

    std::filesystem::path dir;
    AudioClipRef menuA, menuB, level;
    Engine engine;
};

TEST_F(MusicTest, AFreshInstallPlaysAtHalfVolumeAndStoresTheSwitch) {
    LogCapture log;
    MusicManager* m = Music();
    ASSERT_EQ(MusicManager::GetInstance(), m);
    EXPECT_TRUE(m->IsOn());
    // Nothing is stored under "musicVolume" yet, so this is the manager's own starting value.
    EXPECT_FLOAT_EQ(m->globalVolume, 0.5f);
    EXPECT_TRUE(m->gameObject().survivesSceneLoad());
    EXPECT_TRUE(log.Has("MusicManager Assigning instance")) << log.Joined();
    EXPECT_TRUE(log.Has("MusicManager Start"));
    EXPECT_TRUE(log.Has("MusicManager::TurnOn True mAudioHasBegin=False"));
    EXPECT_EQ(Preferences::GetString("musicIsOn"), "true");
    EXPECT_TRUE(m->IsPlaying());
    EXPECT_TRUE(Source(m).isPlaying());
    EXPECT_FLOAT_EQ(Source(m).volume(), 0.5f);
    EXPECT_TRUE(m->GetPlayingAudioClip() == menuA);
}

// The comparison is exact: "False", "0" and the empty string all count as on, and starting then
// rewrites them to "true". A stored "false" is left as it was.
TEST_F(MusicTest, OnlyAStoredFalseTurnsTheSwitchOff) {
    for (const char* stored : {"false", "False", "0", "", "true"}) {
        SCOPED_TRACE(stored);
        Preferences::SetString("musicIsOn", stored);
        Preferences::SetFloat("musicVolume", 0.3f);
        MusicManager* m = Music();
        const bool on = std::string(stored) != "false";
        EXPECT_EQ(m->IsOn(), on);
        EXPECT_EQ(Source(m).isPlaying(), on);
        EXPECT_FLOAT_EQ(m->globalVolume, 0.3f);
        EXPECT_EQ(Preferences::GetString("musicIsOn"), on ? "true" : stored) << "only a switch that is on is stored at start";
        // The object must be destroyed and a frame run before the next round. Otherwise the next
        // manager would find an instance in place and remove itself as a duplicate.
        engine.Destroy(&m->gameObject());
        Frames(1);
        EXPECT_EQ(MusicManager::GetInstance(), nullptr);
        EXPECT_FALSE(MusicManager::mAudioHasBegin) << "the music goes with its manager";
    }
}

// Here the source starts by itself and the manager is listed before it. With the switch off the
// source must be silent from the very first frame, not started and then stopped.
TEST_F(MusicTest, ASourceThatPlaysOnItsOwnStartsAtOnceUnlessSwitchedOff) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Preferences::SetString("musicIsOn", on ? "true" : "false");
        LoadNow(R"({"objects": [{"name": "Music", "components": [
            {"type": "MusicManager"}, {"type": "AudioSource", "fields": {"clip": "menuA", "loop": true}}]}]})",
                "Scene");
        auto* source = engine.Find("Music")->GetComponent<AudioSource>();
        EXPECT_EQ(source->isPlaying(), on) << "in the frame the scene was built";
        // Runs past the manager's start as well, which must change neither outcome.
        Frames(3);
        EXPECT_EQ(source->isPlaying(), on);
        EXPECT_EQ(MusicManager::mAudioHasBegin, on);
        engine.Destroy(&source->gameObject());
        Frames(1);
    }
}

TEST_F(MusicTest, TurningOnTwiceKeepsTheTrackGoingAndOffThenOnRestartsIt) {
    MusicManager* m = Music();
    // 50 frames of 0.02 s are one second of play, so a position above 0.9 leaves room for
    // rounding.
    Frames(50);
    const float at = Source(m).time();
    EXPECT_GT(at, 0.9f);
    // The first argument is the switch and the second says whether to store it. Turning on what is
    // already on must not rewind the track, whereas off and on again starts it from the beginning.
    m->TurnOn(true, true);
    EXPECT_GE(Source(m).time(), at);
    m->TurnOn(false, true);
    EXPECT_EQ(Preferences::GetString("musicIsOn"), "false");
    EXPECT_FALSE(Source(m).isPlaying());
    EXPECT_FALSE(m->IsPlaying());
    m->TurnOn(true, false);
    EXPECT_TRUE(Source(m).isPlaying());
    EXPECT_LT(Source(m).time(), 0.1f);
    EXPECT_EQ(Preferences::GetString("musicIsOn"), "false") << "not asked to save";
}

// Losing focus turns the music off, and regaining it turns it on only if the loss was what turned
// it off. In the second half the player has switched it off first, so the return of focus must
// leave it silent.
TEST_F(MusicTest, FocusFollowsTheSwitchWithoutStoringIt) {
    MusicManager* m = Music();
    m->OnApplicationFocus(false);
    EXPECT_FALSE(Source(m).isPlaying());
    EXPECT_FALSE(m->IsOn());
    m->OnApplicationFocus(true);
    EXPECT_TRUE(Source(m).isPlaying());
    EXPECT_TRUE(m->IsOn());

    m->TurnOn(false, true);
    m->OnApplicationFocus(false);
    m->OnApplicationFocus(true);
    EXPECT_FALSE(m->IsOn());
    EXPECT_FALSE(Source(m).isPlaying());
    EXPECT_EQ(Preferences::GetString("musicIsOn"), "false");
}

TEST_F(MusicTest, SwapsLoopTheNewTrackAndWaitForTheSwitch) {
    MusicManager* m = Music();
    m->SwapMusic(level);
    EXPECT_TRUE(Source(m).clip() == level);
    EXPECT_TRUE(Source(m).loop());
    EXPECT_TRUE(Source(m).isPlaying());
    Frames(50);
    m->SwapMusic(level);
    EXPECT_LT(Source(m).time(), 0.1f) << "the same track starts again";

    // With the switch off a swap only changes the track. No clip is reported as playing until
    // TurnOn starts the one that was put in meanwhile.
    m->TurnOn(false, false);
    m->SwapMusic(menuB);
    EXPECT_FALSE(Source(m).isPlaying());
    EXPECT_FALSE(m->IsPlaying());
    EXPECT_FALSE(m->GetPlayingAudioClip().IsSet());
    m->TurnOn(true, false);
    EXPECT_TRUE(Source(m).isPlaying());
    EXPECT_TRUE(m->GetPlayingAudioClip() == menuB);

    std::set<std::string> picked;
    // If both tracks are equally likely, twenty picks miss one of them with a chance of 2 ×
    // 0.5^20, about one run in 524,288.
    for (int i = 0; i < 20; ++i) {
        m->SwapToDefaultMusic();
        EXPECT_TRUE(Source(m).isPlaying());
        picked.insert(Source(m).clip().Get()->Name());
    }
    EXPECT_EQ(picked, (std::set<std::string>{"menuA", "menuB"}));

    m->defaultMusicAudioClip.clear();
    m->SwapMusic(level);
    Frames(50);
    m->SwapToDefaultMusic();
    EXPECT_TRUE(Source(m).clip() == level) << "no menu tracks: the current one plays again";
    EXPECT_LT(Source(m).time(), 0.1f);
}

TEST_F(MusicTest, AFadeEndsInSilenceWithNoTrackAndTheVolumeCanMoveMeanwhile) {
    MusicManager* m = Music();
    m->FadeOutMusic();
    // The fade starts from 0.5 and 5 s take away 0.25, which leaves 0.25.
    Frames(250); // 5 s at 0.05 a second
    EXPECT_NEAR(Source(m).volume(), 0.25f, 0.002f);
    m->SetGlobalVolume(0.1f);
    EXPECT_FLOAT_EQ(Source(m).volume(), 0.1f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("musicVolume"), 0.1f);
    // 95 frames are 1.9 s and take 0.095 off the new volume of 0.1, so a trace of 0.005 is left
    // and the source still plays. The 8 frames after that bring the fade to 2.06 s, or 0.103,
    // which is past zero: the source stops and loses its clip.
    Frames(95);
    EXPECT_TRUE(Source(m).isPlaying()) << "the fade carries on from the new volume";
    Frames(8);
    EXPECT_FALSE(Source(m).isPlaying());
    EXPECT_FALSE(Source(m).clip().IsSet());
    EXPECT_FALSE(m->IsPlaying());

    // The fade took the clip away, so there is nothing to sound. IsPlaying tells whether the
    // manager has begun, not whether the source is heard.
    m->TurnOn(true, false);
    EXPECT_TRUE(m->IsPlaying()) << "begun although nothing sounds";
    EXPECT_FALSE(Source(m).isPlaying());

    m->SwapMusic(menuB);
    m->FadeOutMusic();
    Frames(10);
    m->StopFadingOut();
    // Stopping a fade freezes the volume where it stands. It is not raised again, and the track
    // plays on.
    const float held = Source(m).volume();
    Frames(10);
    EXPECT_FLOAT_EQ(Source(m).volume(), held);
    EXPECT_TRUE(Source(m).isPlaying());
}

// The first manager survives the scene change, so the second scene's copy meets it. The copy still
// reads the stored switch before it goes, and the first manager's IsOn changes with it, so that
// state is shared between managers. Nobody calls TurnOn, though, so the first source goes on
// playing while the switch reads off, as the last check shows.
TEST_F(MusicTest, ADuplicateInALaterSceneDestroysItselfAfterReadingTheSwitch) {
    MusicManager* first = Music("FirstScene");
    // Both values are changed after the first manager has started, so the checks below can tell
    // what the copy's reading altered and what it left alone.
    first->SetGlobalVolume(0.7f);
    Preferences::SetString("musicIsOn", "false");
    LogCapture log;
    EXPECT_EQ(Music("SecondScene", "Music2"), nullptr);
    EXPECT_TRUE(log.Has("MusicManager Destroying new instance")) << log.Joined();
    EXPECT_EQ(MusicManager::GetInstance(), first);
    EXPECT_EQ(engine.Find("Music"), &first->gameObject());
    EXPECT_FALSE(first->IsOn()) << "the switch was read again while the copy was made";
    EXPECT_FLOAT_EQ(first->globalVolume, 0.7f);
    // The copy is destroyed before its start is reached.
    EXPECT_EQ(log.Count("MusicManager Start"), 0);

    // As the game's scenes hold it: the manager before a source that plays on its own.
    LoadNow(R"({"objects": [{"name": "Music3", "components": [
        {"type": "MusicManager"}, {"type": "AudioSource", "fields": {"clip": "level", "loop": true}}]}]})",
            "ThirdScene");
    Frames(2);
    EXPECT_EQ(engine.Find("Music3"), nullptr);
    // The single living voice is the first manager's.
    EXPECT_EQ(AudioSystem::Current().GetMixer().AliveVoices(), 1) << "the copy's source never started";
    EXPECT_TRUE(Source(first).isPlaying());
}

// With no AudioSource the manager still exists and has to bear every call. A new volume is not
// taken over: 0.9 is ignored, and the 0.5 in use is what gets stored.
TEST_F(MusicTest, WithoutASourceOnlyTheVolumeInUseIsStored) {
    LoadNow(R"({"objects": [{"name": "Music", "components": [{"type": "MusicManager"}]}]})", "Bare");
    // Taken from the static instance, as this scene does not go through Music().
    MusicManager* m = MusicManager::GetInstance();
    ASSERT_NE(m, nullptr);
    Frames(1);
    EXPECT_FALSE(m->IsPlaying());
    m->SetGlobalVolume(0.9f);
    EXPECT_FLOAT_EQ(m->globalVolume, 0.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("musicVolume"), 0.5f);
    // None of these calls may fail for want of a source, and no clip may be reported afterwards.
    m->SwapMusic(level);
    m->SwapToDefaultMusic();
    m->FadeOutMusic();
    m->StopMusic();
    EXPECT_FALSE(m->GetPlayingAudioClip().IsSet());
}

} // namespace
