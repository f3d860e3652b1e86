/*
 * Runs audio sources inside a small engine and judges them by what the mixer reports: voices
 * alive, play position and the peak of the last mixed block. Sources are made in code or from
 * scene text, then the engine is stepped in fixed 0.02 s frames, so sound time follows frame time
 * and not a real device. The test clips hold one constant level, which turns an expected peak into
 * a simple product of level and volumes. Clips are registered by name with the running engine, so
 * an engine must exist before a clip is added or looked up by name. Later tests cover device mode,
 * engine teardown and loading clips from asset folders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/OggWriter.h"
#include "platform/audio/WavWriter.h"

using namespace platform;

namespace {

// The rate of the test clips. At 8000 Hz the 0.1 s clip is 800 samples long.
constexpr int kRate = 8000;
constexpr float kLevel = 0.5f; // every sample of the test clips

// Rounds to the nearest frame, because a float such as 0.1f times the rate need not come out as a
// whole number.
std::shared_ptr<AudioClip> Constant(const std::string& name, float seconds) {
    auto frames = static_cast<size_t>(std::lround(seconds * kRate));
    return AudioClip::FromSamples(name, std::vector<float>(frames, kLevel), 1, kRate);
}

// A fresh engine at 50 frames a second with a 0.1 s clip "beep" (five frames long) and a 1 s "hum".
class AudioSourceTest : public testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    // The component types must be registered before a test loads scene text that names them. The
    // clips are added here because the engine member is already constructed when this body runs.
    AudioSourceTest() {
        engine.Add<AudioSystem>();
        RegisterAudioComponents();
        AudioClips::Add("beep", Constant("beep", 0.1f));
        AudioClips::Add("hum", Constant("hum", 1.0f));
    }
    // The body runs before the members are destroyed, so the engine and its audio system are still
    // there to be switched back to frame-driven mixing.
    ~AudioSourceTest() override {
        engine.Get<AudioSystem>().SetDeviceMode(false);
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    Mixer& mixer() { return engine.Get<AudioSystem>().GetMixer(); }
    // Gives a silent source: setting the clip does not start it, and a test has to call Play or
    // PlayOneShot itself.
    AudioSource* Source(const std::string& clip, bool loop = false) {
        GameObject* o = engine.CreateObject("Speaker");
        auto* s = o->AddComponent<AudioSource>();
        s->SetClip(AudioClipRef(clip));
        s->SetLoop(loop);
        return s;
    }
    void LoadNow(const std::string& text) {
        engine.LoadSceneData(ParseSceneText(text, "test.json", "TestScene"));
        // A step of zero seconds lets the loaded objects come to life without any play time
        // passing, so positions still count from the start of the clip.
        engine.Step(0.0f);
    }
    Engine engine;
};

TEST_F(AudioSourceTest, PlayOnAwakeStartsSceneSourcesWhenTheyBecomeActive) {
    LoadNow(R"({"objects": [
        {"name": "On", "components": [{"type": "AudioSource", "fields": {"clip": "hum", "volume": 0.5}}]},
        {"name": "Off", "components": [{"type": "AudioSource", "fields": {"clip": "hum", "playOnAwake": false}}]},
        {"name": "Later", "active": false, "components": [{"type": "AudioSource", "fields": {"clip": "hum"}}]}
    ]})");
    auto* on = engine.Find("On")->GetComponent<AudioSource>();
    auto* off = engine.Find("Off")->GetComponent<AudioSource>();
    EXPECT_TRUE(on->isPlaying());
    EXPECT_FALSE(off->isPlaying());
    Frames(1);
    // The first source alone gives 0.5 * 0.5 = 0.25. Had the second one started too, its full
    // volume would have raised the sum to 0.75.
    EXPECT_NEAR(mixer().LastPeak(), kLevel * 0.5f, 1e-4f) << "only the first source sounds, at its volume";

    std::vector<GameObject*> roots;
    engine.RootObjects(roots);
    // Relies on root objects being listed in scene order; the name check below stops the test if
    // that changes.
    GameObject* later = roots.back();
    ASSERT_EQ(later->name, "Later");
    later->SetActive(true);
    // Checked without a frame in between: activation itself has to start the sound.
    EXPECT_TRUE(later->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, ASoundEndsAfterItsLengthInFramesAndALoopDoesNot) {
    AudioSource* once = Source("beep");
    AudioSource* looped = Source("beep", true);
    once->Play();
    looped->Play();
    // The clip ends at the fifth frame. Looking after four and after six keeps rounding at the
    // exact end from deciding the result.
    Frames(4);
    EXPECT_TRUE(once->isPlaying()) << "0.08 s into a 0.1 s clip";
    Frames(2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_FLOAT_EQ(once->time(), 0.0f) << "an ended source is rewound";
    // One more second, about ten passes through the clip, yet the position must stay within a
    // single pass.
    Frames(50);
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_GE(looped->time(), 0.0f);
    EXPECT_LT(looped->time(), 0.1f);
    looped->SetLoop(false);
    // Six frames are 0.12 s, longer than the whole clip, so the voice runs out from wherever the
    // loop happened to be.
    Frames(6);
    EXPECT_FALSE(looped->isPlaying()) << "turning the loop off lets the clip run out";
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndUnPauseGoesOnFromIt) {
    AudioSource* s = Source("beep");
    s->Play();
    Frames(2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // 0.4 s of pause is four times the clip's length; a voice that kept running unheard would have
    // ended by now.
    Frames(20);
    EXPECT_EQ(mixer().LastPeak(), 0.0f);
    EXPECT_NEAR(s->time(), 0.04f, 1e-3f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    // From 0.04 s this reaches 0.08 s, still inside the clip. The two frames after it pass the end
    // at 0.1 s.
    Frames(2);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying()) << "the remaining 0.06 s played out";
}

TEST_F(AudioSourceTest, PlayRestartsAndStartsFromATimeSetWhileStopped) {
    AudioSource* s = Source("hum");
    // There is no voice yet, so the source has to remember the position itself and hand it over
    // when Play starts one.
    s->SetTime(0.5f);
    s->Play();
    Frames(5);
    EXPECT_NEAR(s->time(), 0.6f, 1e-3f);
    // The start time set earlier is used up by the first Play; a second one must not go back to
    // 0.5 s.
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-3f) << "a running source restarts from the top";
    // Read back before another frame runs, so this shows the clamped position and not the rewind
    // that follows an ended clip.
    s->SetTime(7.0f);
    EXPECT_NEAR(s->time(), 1.0f, 1e-3f) << "seeking is held to the clip";
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, VolumeIsClampedAndMuteSilencesWithoutStopping) {
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{-1.0f, 0.0f}, {0.3f, 0.3f}, {2.0f, 1.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    AudioSource* s = Source("hum", true);
    // One looping voice serves all the cases, so the volume must reach a voice that is already
    // playing and not only the next one started.
    s->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        s->SetVolume(c.set);
        EXPECT_FLOAT_EQ(s->volume(), c.expected);
        Frames(1);
        EXPECT_NEAR(mixer().LastPeak(), kLevel * c.expected, 1e-4f) << "the playing voice follows";
    }
    // The last case left the volume at 0. Without raising it the silence below would not prove
    // that mute works.
    s->SetVolume(1.0f);
    s->SetMute(true);
    Frames(1);
    EXPECT_EQ(mixer().LastPeak(), 0.0f);
    EXPECT_TRUE(s->isPlaying());
    s->SetMute(false);
    Frames(1);
    EXPECT_NEAR(mixer().LastPeak(), kLevel, 1e-4f);
}

TEST_F(AudioSourceTest, ABadVolumeInASceneIsLoggedAndClamped) {
    // Has to be in place before the scene loads, since the message is written while the fields are
    // read.
    LogCapture log;
    LoadNow(R"({"objects": [{"name": "Loud", "components": [{"type": "AudioSource",
        "fields": {"clip": "hum", "volume": 1.5}}]}]})");
    EXPECT_FLOAT_EQ(engine.Find("Loud")->GetComponent<AudioSource>()->volume(), 1.0f);
    EXPECT_TRUE(log.Contains("volume 1.5 is outside 0..1")) << log.Joined();
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheMainClipAndStopWithIt) {
    AudioSource* s = Source("hum");
    s->SetVolume(0.5f);
    s->PlayOneShot(AudioClipRef("beep"), 0.5f);
    EXPECT_TRUE(s->isPlaying()) << "a one-shot alone counts as playing";
    Frames(1);
    // Level 0.5, source volume 0.5 and scale 0.5 multiply to 0.125.
    EXPECT_NEAR(mixer().LastPeak(), kLevel * 0.25f, 1e-4f) << "volume times the scale";
    // Six frames in all, past the 0.1 s of the one-shot. The main clip was never started, so
    // nothing else keeps the source playing.
    Frames(5);
    EXPECT_FALSE(s->isPlaying());

    s->Play();
    s->PlayOneShot(AudioClipRef("beep"));
    s->PlayOneShot(AudioClipRef("beep"));
    EXPECT_EQ(mixer().AliveVoices(), 3);
    Frames(1);
    // Three voices at 0.25 each add up to 0.75. Staying below 1 matters, because the mixer clips
    // louder sums and the count could no longer be read from the peak.
    EXPECT_NEAR(mixer().LastPeak(), kLevel * 0.5f * 3, 1e-4f);
    s->Stop();
    EXPECT_EQ(mixer().AliveVoices(), 0) << "Stop ends the one-shots too";
}

TEST_F(AudioSourceTest, EverythingStopsWhenTheSourceGoesAway) {
    enum class How { Disable, Deactivate, DestroyComponent, DestroyObject };
    for (How how : {How::Disable, How::Deactivate, How::DestroyComponent, How::DestroyObject}) {
        SCOPED_TRACE(static_cast<int>(how));
        // A looping main clip and a 1 s one-shot cannot end by themselves within the single frame
        // played, so silence afterwards must come from the source going away.
        AudioSource* s = Source("hum", true);
        // Two of the ways destroy the component, after which s may not be used. The cleanup at the
        // end of the loop goes through this reference instead.
        ObjectRef host(s->gameObject());
        s->Play();
        s->PlayOneShot(AudioClipRef("hum"));
        Frames(1);
        ASSERT_EQ(mixer().AliveVoices(), 2);
        switch (how) {
        case How::Disable: s->SetEnabled(false); break;
        case How::Deactivate: s->gameObject().SetActive(false); break;
        case How::DestroyComponent: engine.Destroy(s); break;
        case How::DestroyObject: engine.Destroy(&s->gameObject()); break;
        }
        Frames(1);
        EXPECT_EQ(mixer().AliveVoices(), 0);
        EXPECT_EQ(mixer().LastPeak(), 0.0f);
        // Clears the object for the ways that leave it standing, so the next round again finds
        // exactly two voices in the shared mixer.
        engine.Destroy(host.Get());
        Frames(1);
    }
}

TEST_F(AudioSourceTest, ADisabledSourceRefusesToPlay) {
    AudioSource* s = Source("hum");
    s->SetEnabled(false);
    LogCapture log;
    s->Play();
    s->PlayOneShot(AudioClipRef("beep"));
    EXPECT_FALSE(s->isPlaying());
    // Play and PlayOneShot each refuse and each say so, hence two lines.
    EXPECT_EQ(log.Count("Can not play a disabled audio source"), 2);
}

TEST(AudioSourceTeardown, AnEngineTornDownStopsItsSourcesVoices) {
    // Shared ownership keeps the mixer alive after the engine is gone; a plain reference would
    // dangle at the final check. The voice loops, so only the teardown can have stopped it.
    std::shared_ptr<Mixer> mixer;
    {
        Engine engine;
        AudioClips::Add("hum", Constant("hum", 1.0f));
        mixer = engine.Add<AudioSystem>().SharedMixer();
        auto* s = engine.CreateObject("Speaker")->AddComponent<AudioSource>();
        s->SetClip(AudioClipRef("hum"));
        s->SetLoop(true);
        s->Play();
        ASSERT_EQ(mixer->AliveVoices(), 1);
    }
    EXPECT_EQ(mixer->AliveVoices(), 0);
}

TEST(AudioClipsOfEachEngine, AFreshEngineStartsEmptyAndARefLooksAgainInIt) {
    // The first reference holds just a name and is made before any engine exists. It must look the
    // clip up in whichever engine is running and may not keep an earlier answer. The second holds
    // the clip itself and needs no engine.
    const AudioClipRef ref("hum");
    const AudioClipRef given(Constant("given", 0.5f));
    {
        Engine first;
        AudioClips::Add("hum", Constant("hum", 1.0f));
        ASSERT_FLOAT_EQ(ref.Length(), 1.0f);
    }
    EXPECT_EQ(ref.Get(), nullptr) << "without an engine a name leads nowhere";
    Engine second;
    EXPECT_FALSE(AudioClips::Exists("hum"));
    AudioClips::Add("hum", Constant("hum", 0.25f));
    EXPECT_FLOAT_EQ(ref.Length(), 0.25f) << "this engine's clip, not the last one's";
    EXPECT_FLOAT_EQ(given.Length(), 0.5f) << "a clip handed over stays";
}

TEST_F(AudioSourceTest, TheListenerVolumeIsTheMastersVolume) {
    AudioSource* s = Source("hum", true);
    s->Play();
    AudioListener::SetVolume(0.25f);
    // The master volume is checked after a frame has carried the listener's setting to the mixer.
    // The peak is then 0.5 * 0.25 = 0.125.
    Frames(1);
    EXPECT_FLOAT_EQ(mixer().MasterVolume(), 0.25f);
    EXPECT_NEAR(mixer().LastPeak(), kLevel * 0.25f, 1e-4f);
}

TEST_F(AudioSourceTest, InDeviceModeTheFrameLeavesMixingToTheDevice) {
    AudioSystem& audio = engine.Get<AudioSystem>();
    EXPECT_EQ(&audio, &AudioSystem::Current()) << "one system for the engine";
    audio.SetDeviceMode(true);
    AudioSource* s = Source("beep");
    s->Play();
    // 0.4 s of frames would finish the 0.1 s clip if frames still drove the mixing.
    Frames(20);
    EXPECT_TRUE(s->isPlaying()) << "no device callback ran";
    // Stands in for the device callback: two interleaved channels of 5000 frames, which cover 0.1
    // s at output rates up to 50 kHz.
    std::vector<float> out(2 * 5000);
    audio.GetMixer().Mix(out.data(), 5000);
    EXPECT_FALSE(s->isPlaying()) << "0.1 s mixed by the device";

    LogCapture log;
    // The first call falls back to frame-driven mixing and logs why. The second must stay quiet,
    // so repeated failures do not fill the log.
    audio.NoDevice("no such device");
    audio.NoDevice("still none");
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("no output device (no such device)")) << log.Joined();
    EXPECT_FALSE(audio.DeviceMode());
    s->Play();
    Frames(6);
    EXPECT_FALSE(s->isPlaying()) << "silent, but time goes on";
}

class AudioClipsTest : public AudioSourceTest {
protected:
    AudioClipsTest() {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Within one process each test removes the folder before the next creates it.
        root = std::filesystem::temp_directory_path() / ("nr_audioclips_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "sfx");
        std::filesystem::create_directories(root / "music");
        engine.SetAssetRoot(root);
    }
    ~AudioClipsTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(AudioClipsTest, ClipsLoadByNameFromTheAssetFolders) {
    // The files appear after the asset root was set, so the folders must be searched later than
    // that. The clip's own name "x" plays no part; the file name is what counts.
    ASSERT_TRUE(WavWriter::WriteFile(root / "sfx" / "zap.wav", *Constant("x", 0.05f)));
    ASSERT_TRUE(WavWriter::WriteFile(root / "music" / "theme.wav", *Constant("x", 0.2f)));
    ASSERT_TRUE(OggWriter::WriteFile(root / "music" / "ambient.ogg", *Constant("x", 0.3f)));
    struct Case {
        const char* name;
        float length;
    };
    for (const Case& c : {Case{"zap", 0.05f}, Case{"theme", 0.2f}, Case{"ambient", 0.3f}}) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClips::Get(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->Length(), c.length, 0.01f);
        // Compares pointers: a second lookup must return the same clip object and not decode the
        // file again.
        EXPECT_EQ(AudioClips::Get(c.name), clip) << "loaded once";
    }
    EXPECT_EQ(AudioClipRef("zap"), AudioClipRef(AudioClips::Get("zap")));
}

TEST_F(AudioClipsTest, BadAndMissingNamesLogOnceAndReadAsNone) {
    // Placed in the root on purpose. Joined to a sound folder, the name "../zap" would lead to
    // this real file, so a null result shows that the name was refused and not merely unmatched.
    ASSERT_TRUE(WavWriter::WriteFile(root / "zap.wav", *Constant("x", 0.05f)));
    LogCapture log;
    for (const char* name : {"../zap", "sfx/zap", ".hidden", "", "missing"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AudioClips::Get(name), nullptr);
        // Asked twice, while the counts below allow one line per name. A source that looks its
        // clip up repeatedly thus cannot flood the log.
        EXPECT_EQ(AudioClips::Get(name), nullptr);
    }
    EXPECT_EQ(log.Count("AudioClips: refusing the clip name"), 4);
    EXPECT_EQ(log.Count("AudioClips: no clip \"missing\""), 1);
}

TEST_F(AudioClipsTest, SceneFilesNameClipsAndUnknownNamesAreReported) {
    ASSERT_TRUE(WavWriter::WriteFile(root / "sfx" / "zap.wav", *Constant("x", 0.05f)));
    LogCapture log;
    LoadNow(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "zap", "playOnAwake": false}}]},
        {"name": "B", "components": [{"type": "AudioSource", "fields": {"clip": "nothere", "playOnAwake": false}}]},
        {"name": "C", "components": [{"type": "AudioSource", "fields": {"clip": null}}]}
    ]})");
    // A name in the scene leads to the clip's file, while a null clip is a valid way to say none
    // and leaves the reference unset.
    EXPECT_NEAR(engine.Find("A")->GetComponent<AudioSource>()->clip().Length(), 0.05f, 0.01f);
    EXPECT_FALSE(engine.Find("C")->GetComponent<AudioSource>()->clip().IsSet());
    EXPECT_TRUE(log.Contains("no audio clip named \"nothere\"")) << log.Joined();
}

} // namespace
