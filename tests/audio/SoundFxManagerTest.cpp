/*
 * Runs the pooled sound-effect player inside an engine stepped in fixed frames, and checks which
 * slot a sound lands in, how loud and at what pitch it plays, and when the slot is free again. A
 * request goes through the manager, which picks a slot at its cursor; the slot drives its own
 * audio source and schedules a delayed call that frees it. Game time moves only when a test steps
 * the engine, so anything due later needs frames to pass before it is checked. The manager
 * instance and the ad volume hook are static and outlive a test, so they are cleared where a
 * leftover would matter.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "audio/AdVolumeSink.h"
#include "audio/AudioComponentsGame.h"
#include "audio/PooledAudioSource.h"
#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "TestClip.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"

using namespace platform;

namespace {

// A fresh engine at 50 frames a second, empty preferences, and three clips: "click" 0.1 s (its
// end-of-play call comes 0.6 s after it starts), "hum" 1 s and "drone" 2 s.
class SoundFxTest : public testing::Test {
protected:
    // Times in the tests are multiples of this. A call due at 0.6 s falls on frame 30, so 0.58 s
    // (29 frames) is just before it and 0.62 s (31 frames) just after.
    static constexpr float kFrame = 0.02f;
    SoundFxTest() {
        engine.Add<AudioSystem>();
        // The process id keeps test processes that run side by side out of each other's
        // preferences. The removal below comes before the store is added, so nothing left by an
        // earlier run is found in it.
        dir = std::filesystem::temp_directory_path() / ("nr_soundfx_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        AdVolumeSink::hook = nullptr;
        RegisterAudioComponents();
        RegisterAudioComponentsGame();
        click = TestClip("click", 0.1f);
        hum = TestClip("hum", 1.0f);
        drone = TestClip("drone", 2.0f);
    }
    ~SoundFxTest() override {
        // One test installs a hook that refers to a local vector of its body. That vector is gone
        // by now, so the hook must not stay set for the next test.
        AdVolumeSink::hook = nullptr;
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    // Rounds instead of truncating, because a float quotient such as 0.58 / 0.02 can come out just
    // below 29 and would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    SoundFxManager* Make(const std::string& name = "SoundFxManager") {
        return engine.CreateObject(name)->AddComponent<SoundFxManager>();
    }
    static AudioSource& Source(PooledAudioSource* slot) { return *slot->audioSource; }
    // Counts slots not marked available, which is not the same as slots making sound: a finished
    // one-shot still counts until its end-of-play call.
    static int Busy(const SoundFxManager& m) {
        int n = 0;
        for (const auto& s : m.audioSources) n += !s->isAvailable;
        return n;
    }
    // The step of zero length lets the engine act on the load without moving game time, so a test
    // can look up the new objects straight afterwards and its timings still start at zero.
    void LoadNow(const std::string& text, const std::string& scene) {
        engine.LoadSceneData(ParseSceneText(text, scene + ".json", scene));
        engine.Step(0.0f);
    }

    std::filesystem::path dir;
    AudioClipRef click, hum, drone;
    // Declared last, so it is destroyed first, while the clip references above still exist.
    Engine engine;
};

TEST_F(SoundFxTest, AFreshInstallIsOnAtFullVolumeWithAPoolOfIdlePlayers) {
    LogCapture log;
    SoundFxManager* m = Make();
    EXPECT_EQ(SoundFxManager::GetInstance(), m);
    EXPECT_TRUE(m->IsOn());
    EXPECT_FLOAT_EQ(m->globalVolume, 1.0f);
    EXPECT_TRUE(log.Has("SoundFxManager::Awake soundIsOn=true mIsOn=True")) << log.Joined();
    // Later tests rely on this size: their cursor runs from 0 to 31 and then wraps to 0.
    ASSERT_EQ(m->audioSources.size(), 32u);
    EXPECT_EQ(m->transform().childCount(), 32);
    for (const auto& slot : m->audioSources) {
        ASSERT_TRUE(slot);
        EXPECT_EQ(slot->gameObject().name, "PooledAudioSource");
        EXPECT_EQ(slot->transform().parent(), &m->transform());
        EXPECT_TRUE(slot->isAvailable);
        ASSERT_TRUE(slot->audioSource);
        EXPECT_EQ(&slot->audioSource->gameObject(), &slot->gameObject());
        EXPECT_FALSE(slot->audioSource->playOnAwake);
    }
    // The slots are children of this object, so the pool stays with the manager across scenes.
    EXPECT_TRUE(m->gameObject().survivesSceneLoad());
    // The line about the manager's own source is expected only after a frame has run. This object
    // was given no AudioSource, hence null.
    Frames(1);
    EXPECT_TRUE(log.Has("audioSource=null")) << log.Joined();
}

TEST_F(SoundFxTest, TheStoredSwitchIsOnOnlyForTheExactTextTrue) {
    struct Case {
        const char* stored;
        bool on;
    };
    for (const Case& c : {Case{"true", true}, Case{"false", false}, Case{"True", false}, Case{"1", false},
                          Case{"", false}}) {
        SCOPED_TRACE(c.stored);
        // A manager that finds an instance already set destroys itself as a duplicate, so each
        // case clears the pointer before making its own.
        SoundFxManager::mInstance = nullptr;
        Preferences::SetString("soundIsOn", c.stored);
        Preferences::SetFloat("soundVolume", 0.4f);
        SoundFxManager* m = Make();
        EXPECT_EQ(m->IsOn(), c.on);
        EXPECT_FLOAT_EQ(m->globalVolume, 0.4f);
        engine.Destroy(&m->gameObject());
        Frames(1);
    }
}

// The switch is handled in two ways: a refused one-shot takes no slot, while a loop still takes
// one and waits there, so that turning sound on can start it.
TEST_F(SoundFxTest, WhileOffOneShotsAreSkippedAndLoopsStartPausedUntilTurnedOn) {
    SoundFxManager* m = Make();
    m->Play(click);
    m->TurnOn(false);
    EXPECT_EQ(Preferences::GetString("soundIsOn"), "false");
    EXPECT_TRUE(m->audioSources[0]->audioSource->isPlaying()) << "a one-shot already playing is not cut off";

    m->Play(click);
    m->Play(click, 0.5f);
    m->Play(click, 0.5f, 1.2f);
    m->PlayRandomPitch(click, true, -1);
    m->PlayClickSound();
    // The one busy slot is the click started before the switch went off. No frame has run since,
    // so it cannot have freed itself, and a second busy slot would mean one of the five calls
    // above got through.
    EXPECT_EQ(Busy(*m), 1);

    PooledAudioSource* loop = m->Loop(hum);
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->isAvailable);
    EXPECT_FALSE(Source(loop).isPlaying());
    Frames(5);
    EXPECT_FALSE(Source(loop).isPlaying());

    m->TurnOn(true);
    EXPECT_EQ(Preferences::GetString("soundIsOn"), "true");
    EXPECT_TRUE(Source(loop).isPlaying());
    // Three times the length of the one-second clip, so a source that did not loop would have
    // ended by now.
    Seconds(3.0f);
    EXPECT_TRUE(Source(loop).isPlaying()) << "a loop runs until stopped";
    // Looks at the mixed output and not just at the source's state. The click ended long ago, so
    // the signal can only come from the loop.
    EXPECT_GT(engine.Get<AudioSystem>().GetMixer().LastPeak(), 0.0f);
    m->TurnOn(false);
    EXPECT_FALSE(Source(loop).isPlaying());
    // A loop paused by the switch still holds its slot; stopping it is what gives the slot back.
    loop->Stop();
    EXPECT_TRUE(loop->isAvailable);
    EXPECT_EQ(m->Loop(AudioClipRef()), nullptr);
}

TEST_F(SoundFxTest, TheVolumeIsStoredAndPassedToTheAdsButAPercentChangeIsNot) {
    std::vector<float> toAds;
    AdVolumeSink::hook = [&](float v) { toAds.push_back(v); };
    SoundFxManager* m = Make();
    m->Loop(hum);
    m->SetGlobalVolume(0.25f);
    EXPECT_FLOAT_EQ(m->globalVolume, 0.25f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("soundVolume"), 0.25f);
    EXPECT_EQ(toAds, std::vector<float>{0.25f});
    // The loop started at the full volume of 1. The global volume is applied when a sound starts,
    // so the later change to 0.25 does not reach it.
    EXPECT_FLOAT_EQ(Source(m->audioSources[0].Get()).volume(), 1.0f) << "playing sounds keep their volume";

    // The percentage becomes a fraction, 60 to 0.6, for this manager only: the stored value stays
    // 0.25 and the hook is not called a second time.
    m->OnSoundVolumeChanged(60);
    EXPECT_FLOAT_EQ(m->globalVolume, 0.6f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("soundVolume"), 0.25f);
    EXPECT_EQ(toAds.size(), 1u);
    // Reaches the same method by its name, with the integer as its argument.
    m->SendMessage("OnSoundVolumeChanged", 40);
    EXPECT_FLOAT_EQ(m->globalVolume, 0.4f);
}

TEST_F(SoundFxTest, EachPlayFormSetsVolumeAndPitchItsOwnWay) {
    struct Case {
        const char* form;
        std::function<void(SoundFxManager&, const AudioClipRef&)> play;
        float volume;
        float pitch;
    };
    // globalVolume is 0.5; only the pitch forms translate -1, Play(clip, volume) passes it on (to silence).
    const Case cases[] = {
        {"Play(clip)", [](SoundFxManager& m, const AudioClipRef& c) { m.Play(c); }, 0.5f, 1.0f},
        {"Play(clip, 0.8)", [](SoundFxManager& m, const AudioClipRef& c) { m.Play(c, 0.8f); }, 0.8f, 1.0f},
        {"Play(clip, -1)", [](SoundFxManager& m, const AudioClipRef& c) { m.Play(c, -1.0f); }, 0.0f, 1.0f},
        {"Play(clip, -1, 1.3)", [](SoundFxManager& m, const AudioClipRef& c) { m.Play(c, -1.0f, 1.3f); }, 0.5f, 1.3f},
        {"Play(clip, 0.7, 0.8)", [](SoundFxManager& m, const AudioClipRef& c) { m.Play(c, 0.7f, 0.8f); }, 0.7f, 0.8f},
        {"PlayRandomPitch(clip, false, -1)",
         [](SoundFxManager& m, const AudioClipRef& c) { m.PlayRandomPitch(c, false, -1.0f); }, 0.5f, 1.0f},
        {"Loop(clip)", [](SoundFxManager& m, const AudioClipRef& c) { m.Loop(c); }, 0.5f, 1.0f},
    };
    SoundFxManager* m = Make();
    m->SetGlobalVolume(0.5f);
    // Every case takes the next slot. No frame runs in between, so the earlier sounds keep theirs
    // and the seven cases use slots 0 to 6. The slot has to be read before the call, because
    // playing moves the cursor on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        PooledAudioSource* slot = m->audioSources[m->currentAudioSourceIndex].Get();
        Source(slot).SetPitch(2.0f); // left over from an earlier sound
        c.play(*m, hum);
        EXPECT_FALSE(slot->isAvailable);
        EXPECT_TRUE(Source(slot).clip() == hum);
        EXPECT_FLOAT_EQ(Source(slot).volume(), c.volume);
        EXPECT_FLOAT_EQ(Source(slot).pitch(), c.pitch);
        EXPECT_TRUE(Source(slot).isPlaying());
    }
}

TEST_F(SoundFxTest, CallersOwnSourcesGetTheSwitchAndTheVolume) {
    SoundFxManager* m = Make();
    m->SetGlobalVolume(0.5f);
    auto* own = engine.CreateObject("Own")->AddComponent<AudioSource>();
    own->SetClip(hum);
    m->Play(own);
    EXPECT_TRUE(own->isPlaying());
    EXPECT_FLOAT_EQ(own->volume(), 0.5f);
    m->Play(own, 0.3f);
    EXPECT_FLOAT_EQ(own->volume(), 0.3f);
    // For a caller's source -1 stands for the global volume even without a pitch, unlike
    // Play(clip, -1), which ends up silent.
    m->Play(own, -1.0f);
    EXPECT_FLOAT_EQ(own->volume(), 0.5f);
    // Without this stop the source would still be playing below, and the check that the switch
    // blocks it would prove nothing.
    own->Stop();

    m->TurnOn(false);
    m->Play(own);
    m->Play(own, 0.3f);
    EXPECT_FALSE(own->isPlaying());
    m->Loop(own, 0.2f);
    EXPECT_TRUE(own->isPlaying()) << "looping a caller's source ignores the switch";
    EXPECT_TRUE(own->loop());
    EXPECT_FLOAT_EQ(own->volume(), 0.2f);
    // A null source must be tolerated; the test passes here if both calls return. The casts select
    // the overloads that take a source.
    m->Play(static_cast<AudioSource*>(nullptr));
    m->Loop(static_cast<AudioSource*>(nullptr), 1.0f);
}

TEST_F(SoundFxTest, ABurstOfThirtyThreeTakesOverTheFirstSlotOfTheBurst) {
    SoundFxManager* m = Make();
    m->Play(click);
    m->Play(click);
    m->Play(click);
    Seconds(1.0f); // those three freed themselves; the cursor stays at 3
    ASSERT_EQ(Busy(*m), 0);
    ASSERT_EQ(m->currentAudioSourceIndex, 3);
    std::vector<PooledAudioSource*> handed;
    // From cursor 3 the first 29 requests get slots 3 to 31 and the next three get 0 to 2. The
    // 33rd finds every slot busy, takes slot 3 again and leaves the cursor at 4. Each slot is
    // played on at once so that it counts as busy for the next request, and no frame runs that
    // could free one.
    for (int i = 0; i < 33; ++i) {
        PooledAudioSource* s = m->GetFreeAudioSource();
        s->Play(click, 1.0f);
        handed.push_back(s);
    }
    EXPECT_EQ(handed[0], m->audioSources[3].Get());
    EXPECT_EQ(handed[31], m->audioSources[2].Get());
    EXPECT_EQ(handed[32], handed[0]) << "the oldest position under the cursor";
    EXPECT_EQ(m->currentAudioSourceIndex, 4);
    EXPECT_EQ(Busy(*m), 32);
}

TEST_F(SoundFxTest, LoopsAreTakenOverOnlyWhenEverySlotLoops) {
    SoundFxManager* m = Make();
    // Fills slots 0 to 30, so the next request gets slot 31 and the cursor wraps to 0.
    for (int i = 0; i < 31; ++i) m->Loop(hum);
    PooledAudioSource* last = m->GetFreeAudioSource();
    last->Play(drone, 1.0f); // slot 31: busy, not looping
    ASSERT_EQ(m->currentAudioSourceIndex, 0);
    // The search starts at 0, passes 31 loops and stops at slot 31. The cursor then moves one past
    // it, which is 0 again.
    EXPECT_EQ(m->GetFreeAudioSource(), last) << "the one busy slot that does not loop";
    EXPECT_EQ(m->currentAudioSourceIndex, 0);

    last->Loop(hum, 1.0f); // now all 32 loop
    m->currentAudioSourceIndex = 5;
    // With nothing but loops the choice is the slot after the cursor, not the one under it: cursor
    // 5 gives slot 6, and the cursor ends at 7.
    PooledAudioSource* taken = m->GetFreeAudioSource();
    EXPECT_EQ(taken, m->audioSources[6].Get()) << "the slot after the cursor";
    EXPECT_EQ(m->currentAudioSourceIndex, 7);
    taken->Play(click, 1.0f);
    // Play has to clear the loop flag itself, since no stop came before it.
    EXPECT_FALSE(Source(taken).loop());
    EXPECT_TRUE(Source(taken).clip() == click) << "taken over without a stop: the new sound replaces the loop";
}

TEST_F(SoundFxTest, RandomPitchStaysBetweenPointNineAndOnePointSixFive) {
    // A fixed seed gives the same pitches on every run, which the two checks on how far the range
    // is used depend on.
    Random::Seed(42);
    SoundFxManager* m = Make();
    // Both start outside the possible range, so the first pitch replaces them.
    float lo = 10.0f, hi = 0.0f;
    for (int i = 0; i < 300; ++i) {
        // The slot under the cursor is the one the next call uses, also once the pool is full: all
        // slots then hold one-shots, and the one under the cursor is taken over. The 300 calls go
        // round the 32 slots more than nine times.
        PooledAudioSource* slot = m->audioSources[m->currentAudioSourceIndex].Get();
        m->PlayRandomPitch(click, true, -1.0f);
        float p = Source(slot).pitch();
        lo = std::min(lo, p);
        hi = std::max(hi, p);
    }
    EXPECT_GE(lo, 0.9f - 1e-5f);
    EXPECT_LE(hi, 1.65f + 1e-5f);
    EXPECT_LT(lo, 0.95f) << "the whole range is used";
    EXPECT_GT(hi, 1.6f);
}

TEST_F(SoundFxTest, AOneShotFreesItsSlotHalfASecondAfterItsClipEnds) {
    SoundFxManager* m = Make();
    m->Play(click, 0.5f, 1.5f);
    PooledAudioSource* slot = m->GetAudioSourcePlaying(click);
    ASSERT_EQ(slot, m->audioSources[0].Get());
    EXPECT_TRUE(slot->IsInvoking("OnDonePlaying"));
    // The delay is the clip's length plus half a second, 0.1 + 0.5 = 0.6 s, and the pitch does not
    // shorten it. Dividing the length by 1.5 would give about 0.57 s, and the slot would already
    // be free here.
    Seconds(0.58f);
    EXPECT_FALSE(Source(slot).isPlaying());
    EXPECT_TRUE(m->IsPlaying(click)) << "busy until the end-of-play call";
    Seconds(0.04f);
    EXPECT_FALSE(m->IsPlaying(click));
    EXPECT_TRUE(slot->isAvailable);
    // The end-of-play call also clears the clip and resets the pitch, so the slot goes back to the
    // pool without traces of this sound.
    EXPECT_FALSE(Source(slot).clip().IsSet());
    EXPECT_FLOAT_EQ(Source(slot).pitch(), 1.0f);
}

// A slot reused before its one-shot's end-of-play call must not be stopped by that call.
TEST_F(SoundFxTest, AnEarlierOneShotsEndOfPlayCallLeavesTheSlotsNextSoundAlone) {
    struct Case {
        const char* reuse;
        std::function<void(PooledAudioSource&)> act;
        bool looping;
    };
    const Case cases[] = {
        {"stopped, then looped", [&](PooledAudioSource& s) { s.Stop(); s.Loop(hum, 1.0f); }, true},
        {"looped over", [&](PooledAudioSource& s) { s.Loop(hum, 1.0f); }, true},
        {"played a longer clip", [&](PooledAudioSource& s) { s.Play(drone, 1.0f); }, false},
        {"played only a longer clip", [&](PooledAudioSource& s) { s.PlayOnly(drone); }, false},
    };
    SoundFxManager* m = Make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reuse);
        PooledAudioSource* slot = m->audioSources[0].Get();
        slot->Play(click); // end-of-play due in 0.6 s
        Seconds(0.2f);
        c.act(*slot);
        // Now 1.2 s after the click started, well past its call at 0.6 s. The drone's own call
        // comes 2.5 s after its start, so it must still be playing too.
        Seconds(1.0f);
        EXPECT_FALSE(slot->isAvailable);
        EXPECT_TRUE(Source(slot).isPlaying());
        EXPECT_EQ(Source(slot).loop(), c.looping);
        slot->Stop();
    }
    PooledAudioSource* slot = m->audioSources[0].Get();
    // The opposite order, where the older call is due last. The click starts at 0.2 s and frees
    // the slot at 0.8 s, the loop starts at 0.9 s, and the final check at 2.9 s lies beyond the
    // drone's 2.5 s.
    slot->Play(drone, 1.0f); // end-of-play due in 2.5 s
    Seconds(0.2f);
    slot->Play(click, 1.0f);
    Seconds(0.7f);
    EXPECT_TRUE(slot->isAvailable) << "the click's own call freed the slot";
    slot->Loop(hum, 1.0f);
    Seconds(2.0f);
    EXPECT_TRUE(Source(slot).isPlaying()) << "the drone's late call is void too";
    EXPECT_FALSE(slot->isAvailable);
}

TEST_F(SoundFxTest, EachNewUseOfASlotCancelsTheEndOfPlayCallStillPending) {
    struct Case {
        const char* use;
        std::function<void(PooledAudioSource&)> act;
        bool pending;
    };
    // The three one-shot forms expect a pending call because they schedule one of their own; a
    // loop, a stop and a finished sound leave none. That the old call has no late effect is shown
    // by timing in the test above.
    const Case cases[] = {
        {"played", [&](PooledAudioSource& s) { s.Play(drone); }, true},
        {"played at a volume", [&](PooledAudioSource& s) { s.Play(drone, 0.5f); }, true},
        {"played only", [&](PooledAudioSource& s) { s.PlayOnly(drone); }, true},
        {"looped", [&](PooledAudioSource& s) { s.Loop(hum, 1.0f); }, false},
        {"stopped", [&](PooledAudioSource& s) { s.Stop(); }, false},
        {"done", [&](PooledAudioSource& s) { s.OnDonePlaying(); }, false},
    };
    SoundFxManager* m = Make();
    PooledAudioSource* slot = m->audioSources[0].Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.use);
        slot->Play(click);
        Frames(2);
        c.act(*slot);
        EXPECT_EQ(slot->IsInvoking("OnDonePlaying"), c.pending);
        slot->Stop();
    }
}

TEST_F(SoundFxTest, ADirectEndOfPlayCallEndsTheSlotsSoundAtOnce) {
    struct Case {
        const char* sound;
        std::function<void(PooledAudioSource&)> start;
    };
    const Case cases[] = {
        {"one-shot", [&](PooledAudioSource& s) { s.Play(drone, 0.7f); }},
        {"pitched one-shot", [&](PooledAudioSource& s) { s.audioSource->SetPitch(1.4f); s.PlayOnly(drone); }},
        {"loop", [&](PooledAudioSource& s) { s.Loop(hum, 1.0f); }},
    };
    SoundFxManager* m = Make();
    PooledAudioSource* slot = m->audioSources[0].Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        c.start(*slot);
        Frames(5);
        // Sent by name after only 0.1 s, long before the drone's own call is due, so what follows
        // is the work of this call alone. Unlike the scheduled one, it may also arrive while a
        // loop is playing.
        slot->SendMessage("OnDonePlaying");
        EXPECT_TRUE(slot->isAvailable);
        EXPECT_FALSE(Source(slot).isPlaying());
        EXPECT_FALSE(Source(slot).clip().IsSet());
        EXPECT_FALSE(Source(slot).loop());
        EXPECT_FLOAT_EQ(Source(slot).pitch(), 1.0f);
        EXPECT_FALSE(m->IsPlaying(drone));
        EXPECT_FALSE(m->IsPlaying(hum));
    }
}

TEST_F(SoundFxTest, FadeOutLowersTheVolumeOverEightGameSecondsThenStops) {
    SoundFxManager* m = Make();
    PooledAudioSource* a = m->Loop(hum, 1.0f);
    PooledAudioSource* b = m->Loop(hum, 0.5f);
    PooledAudioSource* other = m->Loop(drone, 1.0f);
    // Fades every slot playing this clip at a fixed 1/8 per second, whatever volume it starts
    // from. After 2 s, 1.0 is down to 0.75 and 0.5 to 0.25; they reach zero after 4 s and 8 s.
    m->FadeOut(hum);
    Seconds(2.0f);
    EXPECT_NEAR(Source(a).volume(), 0.75f, 0.01f);
    EXPECT_NEAR(Source(b).volume(), 0.25f, 0.01f);
    EXPECT_FLOAT_EQ(Source(other).volume(), 1.0f);

    // Frames go on while game time stands still, which shows that the fade counts scaled time and
    // not frames.
    Time::SetTimeScale(0.0f);
    Seconds(3.0f);
    EXPECT_NEAR(Source(a).volume(), 0.75f, 0.01f) << "no progress while game time stands still";
    Time::SetTimeScale(1.0f);

    // Makes 4.2 s of game time in all, just past the end of the quieter fade. The 4 s further down
    // bring it to 8.2 s, past the end of the louder one.
    Seconds(2.2f);
    EXPECT_TRUE(b->isAvailable) << "the quieter one is done first";
    EXPECT_FALSE(Source(b).isPlaying());
    EXPECT_FALSE(a->isAvailable);
    Seconds(4.0f);
    EXPECT_TRUE(a->isAvailable);
    EXPECT_FALSE(Source(a).isPlaying());
    EXPECT_TRUE(Source(other).isPlaying());
}

TEST_F(SoundFxTest, AFadeEndsWhenItsSlotGoesOnToAnotherSound) {
    SoundFxManager* m = Make();
    PooledAudioSource* slot = m->Loop(hum, 1.0f);
    m->FadeOut(hum);
    Seconds(1.0f);
    slot->Stop();
    // Loops the same clip again on purpose: a fade that only compared clips would take this for
    // its own sound and go on lowering it. Ten seconds is longer than a full fade.
    slot->Loop(hum, 1.0f);
    Seconds(10.0f);
    EXPECT_TRUE(Source(slot).isPlaying());
    EXPECT_FLOAT_EQ(Source(slot).volume(), 1.0f);
}

TEST_F(SoundFxTest, StopAllSoundsStopsLoopsAndOneShots) {
    SoundFxManager* m = Make();
    m->Loop(hum);
    m->Play(drone);
    m->StopAllSounds();
    EXPECT_EQ(Busy(*m), 0);
    EXPECT_FALSE(m->IsPlaying(hum));
    // The voices are counted after a frame, which gives the mixer a step to drop the stopped ones.
    Frames(1);
    EXPECT_EQ(engine.Get<AudioSystem>().GetMixer().AliveVoices(), 0);
}

TEST_F(SoundFxTest, ASecondManagerFromALaterSceneDestroysItselfAndLeavesTheFirstAlone) {
    LoadNow(R"({"objects": [{"name": "Sound", "components": [
        {"type": "AudioSource", "fields": {"clip": "drone", "playOnAwake": false}},
        {"type": "SoundFxManager", "fields": {"buttonClickSound": "click"}}]}]})",
            "FirstScene");
    SoundFxManager* first = SoundFxManager::GetInstance();
    ASSERT_NE(first, nullptr);
    Frames(1);
    first->TurnOn(false);
    first->SetGlobalVolume(0.3f);
    // Stored values that differ from the first manager's state. Had the second manager's start
    // made the first one read them again, it would be on at 0.9 instead of off at 0.3.
    Preferences::SetString("soundIsOn", "true");
    Preferences::SetFloat("soundVolume", 0.9f);

    LogCapture log;
    LoadNow(R"({"objects": [{"name": "Sound2", "components": [
        {"type": "SoundFxManager", "fields": {"buttonClickSound": "hum"}}]}]})",
            "SecondScene");
    Frames(1);
    EXPECT_TRUE(log.Has("Destroying SoundFXManager")) << log.Joined();
    EXPECT_EQ(SoundFxManager::GetInstance(), first);
    EXPECT_EQ(engine.Find("Sound2"), nullptr);
    EXPECT_FALSE(first->IsOn());
    EXPECT_FLOAT_EQ(first->globalVolume, 0.3f);
    ASSERT_EQ(first->audioSources.size(), 32u);
    for (const auto& slot : first->audioSources) EXPECT_TRUE(slot);
    // The second scene names "hum" as its click sound, so this also shows that its fields did not
    // reach the surviving manager.
    EXPECT_TRUE(first->buttonClickSound == click);

    first->TurnOn(true);
    first->PlayClickSound();
    EXPECT_TRUE(first->IsPlaying(click));
}

TEST_F(SoundFxTest, MusicGoesThroughTheManagersOwnSource) {
    LogCapture log;
    LoadNow(R"({"objects": [{"name": "Sound", "components": [
        {"type": "AudioSource", "fields": {"clip": "drone", "playOnAwake": false}},
        {"type": "SoundFxManager"}]}]})",
            "Scene");
    Frames(1);
    EXPECT_TRUE(log.Has("audioSource=Sound (AudioSource)")) << log.Joined();
    SoundFxManager* m = SoundFxManager::GetInstance();
    auto* music = m->GetComponent<AudioSource>();
    // Set directly, so no preference is written and the ads are not told.
    m->globalVolume = 0.4f;
    m->PlayMusic();
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    // Ten frames are 0.2 s of music. A second PlayMusic that restarted the clip would put its time
    // back to zero, below the 0.1 checked next.
    Frames(10);
    m->PlayMusic();
    EXPECT_GT(music->time(), 0.1f) << "already playing: left alone";
    m->StopMusic();
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(SoundFxTest, PlayingAndLookUpsSeeOnlyBusySlotsInIndexOrder) {
    SoundFxManager* m = Make();
    EXPECT_FALSE(m->IsPlaying(hum));
    m->Play(click);
    m->Play(hum);
    m->Play(hum);
    EXPECT_EQ(m->GetAudioSourcePlaying(hum), m->audioSources[1].Get());
    // Slots 1 and 2 both hold this clip, and the lookup returns the lower index. Once slot 1 is
    // free it is skipped, although its clip still matches.
    m->audioSources[1]->Stop();
    EXPECT_EQ(m->GetAudioSourcePlaying(hum), m->audioSources[2].Get()) << "a stopped slot keeps its clip but is free";
    EXPECT_EQ(m->GetAudioSourcePlaying(drone), nullptr);
}

} // namespace
