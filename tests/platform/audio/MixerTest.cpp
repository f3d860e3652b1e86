/*
 * Drives the mixer directly, without an engine: clips of known values go in, and the tests check
 * the output samples, each voice's state, or how long it lives. Time moves in two ways, by Mix
 * filling a buffer with a given number of frames as a device would, or by Advance taking seconds.
 * Voices are reached through handles that must turn harmless once the voice has ended, even when
 * its slot is in use again. The last tests cover what an audio thread needs: clips let go outside
 * the mixing, no allocation while mixing, and control calls from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "AllocationCounter.h"
#include "platform/Log.h"
#include "platform/audio/Mixer.h"

using namespace platform;

namespace {

constexpr int kRate = 8000;

// The level is the same in all channels. Seconds are counted at the clip's own rate, so one second
// at 22050 Hz is 22050 frames whatever the mixer runs at.
std::shared_ptr<AudioClip> Constant(float value, float seconds, int rate = kRate, int channels = 1) {
    auto frames = static_cast<size_t>(std::lround(seconds * rate));
    return AudioClip::FromSamples("const", std::vector<float>(frames * channels, value), channels, rate);
}

class MixerTest : public testing::Test {
protected:
    // Output rate and number of voices. A test that needs more than eight at once has to make its
    // own mixer.
    Mixer mixer{kRate, 8};

    // Output of one block as [left, right, left, right, ...].
    std::vector<float> MixBlock(int frames) {
        // Filled with a value no mix can produce, so a sample that Mix adds to or leaves
        // untouched, instead of overwriting, shows up in the comparison.
        std::vector<float> out(2 * static_cast<size_t>(frames), 99.0f);
        mixer.Mix(out.data(), frames);
        return out;
    }
    // Advances in frame-sized steps until the voice ends; seconds it lived, or -1 past the limit.
    float Lifetime(VoiceId id, float limit) {
        // The answer is only as fine as this step, so callers have to allow a little more than
        // 1/60 s of error.
        const float step = 1.0f / 60.0f;
        for (float t = 0; t < limit; t += step) {
            if (!mixer.IsAlive(id)) return t;
            mixer.Advance(step);
        }
        return -1.0f;
    }
};

TEST_F(MixerTest, PitchAndClipRateSetHowLongAVoiceLasts) {
    struct Case {
        float pitch;
        int clipRate;
        float expectedSeconds;
    };
    // A 1 s clip: pitch scales the length inversely, and a clip at another rate than the output
    // still lasts its own length.
    const Case cases[] = {{1.0f, kRate, 1.0f},  {2.0f, kRate, 0.5f},       {0.5f, kRate, 2.0f},
                          {1.0f, 4000, 1.0f},   {1.0f, 22050, 1.0f},       {2.0f, 44100, 0.5f},
                          {20.0f, kRate, 1.0f / Mixer::kMaxPitch}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pitch " << c.pitch << " clip rate " << c.clipRate);
        // To last its own length, a clip has to move by pitch * clipRate / kRate clip frames per
        // output frame: 2.75625 at 22050 Hz, or 11.025 at 44100 Hz with pitch 2. In the last case
        // the requested pitch of 20 is held to the mixer's maximum.
        VoiceId id = mixer.Play(Constant(0.5f, 1.0f, c.clipRate), {.pitch = c.pitch});
        ASSERT_TRUE(mixer.IsAlive(id));
        float lived = Lifetime(id, 5.0f);
        EXPECT_NEAR(lived, c.expectedSeconds, 1.5f / 60.0f);
    }
}

TEST_F(MixerTest, ZeroOrNegativePitchHoldsTheVoiceSilentWithoutEndingIt) {
    // NaN is treated like the other two and reads back as 0; let through, it would spoil the play
    // position for good.
    for (float pitch : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(pitch);
        VoiceId id = mixer.Play(Constant(0.5f, 0.5f), {.pitch = 1.0f, .startTime = 0.25f});
        mixer.SetPitch(id, pitch);
        EXPECT_EQ(mixer.Pitch(id), 0.0f);
        // Two seconds on a clip with 0.25 s left: a voice that still moved would be over.
        mixer.Advance(2.0f);
        EXPECT_TRUE(mixer.IsPlaying(id));
        EXPECT_EQ(mixer.LastPeak(), 0.0f);
        EXPECT_FLOAT_EQ(mixer.Time(id), 0.25f);
        mixer.SetPitch(id, 1.0f);
        // Slightly more than the 0.25 s remaining, so the voice ends now only if its position was
        // kept.
        mixer.Advance(0.3f);
        EXPECT_FALSE(mixer.IsAlive(id)) << "the voice goes on from where it was held";
    }
}

TEST_F(MixerTest, ResamplingInterpolatesBetweenFrames) {
    // 4 frames at half the output rate: every second output frame lies halfway between two.
    auto ramp = AudioClip::FromSamples("ramp", {0.0f, 0.2f, 0.4f, 0.6f}, 1, kRate / 2);
    VoiceId id = mixer.Play(ramp);
    auto out = MixBlock(10);
    // The position moves by half a clip frame per output frame. Frame 1 sits at 0.5, between 0.0
    // and 0.2, which gives 0.1. Frame 7 sits at 3.5, past the last sample but still inside the
    // clip, so the last value is held. From frame 8 on the clip is over and the rest of the block
    // must be silence.
    const float expected[] = {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.6f, 0.0f, 0.0f};
    for (int i = 0; i < 10; ++i) {
        EXPECT_NEAR(out[2 * i], expected[i], 1e-6f) << "frame " << i;
        EXPECT_NEAR(out[2 * i + 1], expected[i], 1e-6f) << "frame " << i;
    }
    EXPECT_FALSE(mixer.IsAlive(id)) << "a one-shot ends in the block that plays its last frame";
}

TEST_F(MixerTest, LoopingVoiceKeepsPlayingAndItsTimeWraps) {
    auto clip = Constant(0.5f, 0.25f);
    VoiceId id = mixer.Play(clip, {.loop = true});
    // The clip has 2000 frames and this mixes 6200: three full passes and 200 frames more, which
    // is 0.025 s into the fourth. The wrap must keep that remainder and not restart at zero.
    mixer.Advance(3.1f * clip->Length());
    ASSERT_TRUE(mixer.IsPlaying(id));
    EXPECT_NEAR(mixer.Time(id), 0.1f * clip->Length(), 1e-3f);
    EXPECT_GT(mixer.LastPeak(), 0.0f);

    mixer.SetLoop(id, false);
    // A full clip length is more than the 0.225 s left, so the end is certain to be crossed.
    mixer.Advance(clip->Length());
    EXPECT_FALSE(mixer.IsAlive(id)) << "turning the loop off lets the voice end at the clip's end";
}

TEST_F(MixerTest, VolumePanAndMasterScaleTheOutput) {
    struct Case {
        const char* what;
        float clipValue;
        float volume;
        float pan;
        float master;
        int voices;
        float left;
        float right;
    };
    // Pan lowers only the far side, in a straight line: at -0.5 the left stays at 0.8 and the
    // right becomes 0.8 * 0.5 = 0.4. Two voices at 0.8 sum to 1.6 and are cut to 1.
    const Case cases[] = {
        {"half volume", 0.8f, 0.5f, 0.0f, 1.0f, 1, 0.4f, 0.4f},
        {"master multiplies", 0.8f, 0.5f, 0.0f, 0.5f, 1, 0.2f, 0.2f},
        {"volume above 1 clamps to 1", 0.8f, 3.0f, 0.0f, 1.0f, 1, 0.8f, 0.8f},
        {"negative volume is silence", 0.8f, -1.0f, 0.0f, 1.0f, 1, 0.0f, 0.0f},
        {"master above 1 clamps to 1", 0.8f, 1.0f, 0.0f, 4.0f, 1, 0.8f, 0.8f},
        {"pan right silences the left", 0.8f, 1.0f, 1.0f, 1.0f, 1, 0.0f, 0.8f},
        {"pan half left", 0.8f, 1.0f, -0.5f, 1.0f, 1, 0.8f, 0.4f},
        {"sum clips at +1", 0.8f, 1.0f, 0.0f, 1.0f, 2, 1.0f, 1.0f},
        {"sum clips at -1", -0.8f, 1.0f, 0.0f, 1.0f, 2, -1.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Voices of the case before would otherwise be added to this one's output.
        mixer.StopAll();
        mixer.SetMasterVolume(c.master);
        for (int i = 0; i < c.voices; ++i) mixer.Play(Constant(c.clipValue, 1.0f), {.volume = c.volume, .pan = c.pan});
        auto out = MixBlock(64);
        // The comparison starts at frame 0, so the gain must apply in full at once; a fade-in
        // would fail here.
        for (int f = 0; f < 64; ++f) {
            ASSERT_NEAR(out[2 * f], c.left, 1e-6f) << "frame " << f;
            ASSERT_NEAR(out[2 * f + 1], c.right, 1e-6f) << "frame " << f;
        }
    }
}

TEST_F(MixerTest, StereoClipKeepsItsChannelsApart) {
    std::vector<float> samples;
    for (int i = 0; i < kRate; ++i) samples.insert(samples.end(), {0.5f, -0.25f});
    mixer.Play(AudioClip::FromSamples("stereo", samples, 2, kRate));
    auto out = MixBlock(32);
    // Indices 20 and 21 are the left and right samples of output frame 10.
    EXPECT_FLOAT_EQ(out[20], 0.5f);
    EXPECT_FLOAT_EQ(out[21], -0.25f);
}

TEST_F(MixerTest, PauseFreezesAndResumeContinues) {
    VoiceId id = mixer.Play(Constant(0.5f, 1.0f));
    mixer.Advance(0.25f);
    mixer.Pause(id);
    // Twice the clip's length, so a pause that only muted the voice would let it end.
    mixer.Advance(2.0f);
    EXPECT_TRUE(mixer.IsAlive(id));
    EXPECT_TRUE(mixer.IsPaused(id));
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.LastPeak(), 0.0f);
    EXPECT_FLOAT_EQ(mixer.Time(id), 0.25f);

    mixer.Resume(id);
    mixer.Advance(0.5f);
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_FLOAT_EQ(mixer.Time(id), 0.75f);
    // The voice stands at 0.75 s of a 1 s clip; another 0.3 s takes it past the end.
    mixer.Advance(0.3f);
    EXPECT_FALSE(mixer.IsAlive(id));

    VoiceId startsPaused = mixer.Play(Constant(0.5f, 0.1f), {.paused = true});
    mixer.Advance(1.0f);
    EXPECT_TRUE(mixer.IsPaused(startsPaused)) << "a voice started paused waits to be resumed";
}

TEST_F(MixerTest, HandleReadsDeadAfterTheVoiceEndsOrStops) {
    auto clip = Constant(0.5f, 0.1f);
    // The volume of 0.7 makes the later reading of 0 meaningful: a dead handle must not return the
    // voice's last value.
    VoiceId ended = mixer.Play(clip, {.volume = 0.7f});
    mixer.Advance(0.2f);
    VoiceId stopped = mixer.Play(clip, {.loop = true});
    mixer.Stop(stopped);
    // Three kinds of dead handle have to behave alike: a voice that ran out, one that was stopped,
    // and a handle that was never given a voice.
    for (VoiceId id : {ended, stopped, VoiceId{}}) {
        EXPECT_FALSE(mixer.IsAlive(id));
        EXPECT_FALSE(mixer.IsPlaying(id));
        EXPECT_EQ(mixer.Volume(id), 0.0f);
        EXPECT_EQ(mixer.Time(id), 0.0f);
        EXPECT_EQ(mixer.Clip(id), nullptr);
        mixer.SetVolume(id, 1.0f); // no effect, no crash
        mixer.SetTime(id, 0.05f);
    }
    EXPECT_EQ(mixer.AliveVoices(), 0);
}

TEST(Mixer, StaleHandleDoesNotReachTheVoiceThatReusedItsSlot) {
    // With a single slot the second voice is forced into the place of the first. The indices are
    // then equal, so something else in the handle has to tell the two apart.
    Mixer mixer(kRate, 1);
    VoiceId first = mixer.Play(Constant(0.5f, 1.0f));
    mixer.Stop(first);
    VoiceId second = mixer.Play(Constant(0.5f, 1.0f));
    ASSERT_EQ(first.index, second.index);
    mixer.Stop(first);
    mixer.SetVolume(first, 0.0f);
    EXPECT_TRUE(mixer.IsAlive(second));
    EXPECT_EQ(mixer.Volume(second), 1.0f);
}

TEST(Mixer, FullMixerRefusesWithAWarningAndAMissingClipPlaysNothing) {
    Mixer mixer(kRate, 2);
    LogCapture log;
    mixer.Play(Constant(0.5f, 1.0f));
    mixer.Play(Constant(0.5f, 1.0f));
    // A full mixer turns the newcomer away and leaves the two older voices running, as the count
    // at the end confirms.
    EXPECT_FALSE(mixer.Play(Constant(0.5f, 1.0f)).IsSet());
    EXPECT_TRUE(log.Contains("Mixer::Play every voice is busy"));
    EXPECT_FALSE(mixer.Play(nullptr).IsSet());
    EXPECT_EQ(mixer.AliveVoices(), 2);
}

TEST_F(MixerTest, TimeCanBeReadAndSet) {
    auto clip = Constant(0.5f, 1.0f);
    VoiceId oneShot = mixer.Play(clip, {.startTime = 0.5f});
    VoiceId looping = mixer.Play(clip, {.loop = true, .startTime = 2.25f});
    EXPECT_FLOAT_EQ(mixer.Time(oneShot), 0.5f);
    EXPECT_FLOAT_EQ(mixer.Time(looping), 0.25f) << "a looping voice's start time wraps";
    mixer.Advance(0.125f);
    EXPECT_FLOAT_EQ(mixer.Time(oneShot), 0.625f);

    // A time before the start is held to 0. Past the end the two kinds differ: a looping voice
    // wraps, 1.5 s becoming 0.5 s, while a one-shot is finished by the next mix.
    mixer.SetTime(oneShot, -3.0f);
    EXPECT_EQ(mixer.Time(oneShot), 0.0f);
    mixer.SetTime(looping, 1.5f);
    EXPECT_FLOAT_EQ(mixer.Time(looping), 0.5f);
    mixer.SetTime(oneShot, 7.0f);
    // A single output frame is enough to notice that the position lies past the end.
    mixer.Advance(1.0f / kRate);
    EXPECT_FALSE(mixer.IsAlive(oneShot)) << "seeking a one-shot past its end ends it";
    EXPECT_TRUE(mixer.IsAlive(looping));
}

TEST_F(MixerTest, AdvanceCarriesFractionsOfAFrame) {
    VoiceId id = mixer.Play(Constant(0.5f, 1.0f));
    // 0.3 frames a call: after 10 calls exactly 3 frames have been mixed.
    for (int i = 0; i < 10; ++i) mixer.Advance(0.3f / kRate);
    EXPECT_NEAR(mixer.Time(id) * kRate, 3.0f, 1e-3f);
}

TEST_F(MixerTest, EndedVoicesReleaseTheirClipOnTheGameSide) {
    std::weak_ptr<AudioClip> watch;
    {
        auto clip = Constant(0.5f, 0.1f);
        watch = clip;
        // Once this block closes, the mixer holds the only remaining reference, and the weak
        // pointer shows when it is dropped. Dropping the last reference frees the samples, which
        // does not belong in Mix on an audio thread.
        mixer.PlayOneShot(clip);
    }
    mixer.Advance(0.2f); // ends the voice
    mixer.Advance(0.0f); // the next game-side call lets go
    EXPECT_TRUE(watch.expired());
}

TEST_F(MixerTest, MixAllocatesNothing) {
    auto clip = Constant(0.5f, 1.0f, 22050, 1);
    // The 100 blocks below cover 25600 frames, or 3.2 s. The odd voices, at pitches 0.8, 1.4 and
    // 2.0, run past the end of the 1 s clip, and the even ones loop, the slowest at 0.5 wrapping
    // after 2 s.
    for (int i = 0; i < 6; ++i) mixer.Play(clip, {.pitch = 0.5f + 0.3f * i, .loop = i % 2 == 0});
    std::vector<float> out(2 * 256);
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 100; ++i) mixer.Mix(out.data(), 256); // voices end and loops wrap in here
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
}

TEST(Mixer, AudioThreadMixesWhileTheGameThreadSteersVoices) {
    Mixer mixer(kRate, 16);
    // At 0.9 any two overlapping voices exceed full scale, so the range check depends on the
    // clipping. The short clip lets voices end while the other thread is still steering them.
    auto clip = Constant(0.9f, 0.05f);
    std::atomic<bool> done{false};
    std::atomic<bool> outOfRange{false};
    // Captures the locals by reference, so it must be joined before they go out of scope. An
    // assertion that returned before the join would destroy a running thread and terminate the
    // program, which is why the loop below makes no checks.
    std::thread audio([&] {
        std::vector<float> out(2 * 64);
        while (!done.load()) {
            mixer.Mix(out.data(), 64);
            for (float x : out)
                if (x < -1.0f || x > 1.0f) outOfRange = true;
        }
    });
    for (int i = 0; i < 2000; ++i) {
        // All 16 voices may be busy at times, and the handle is then unset; the calls below must
        // put up with that.
        VoiceId id = mixer.Play(clip, {.loop = i % 3 == 0});
        mixer.SetPitch(id, 0.5f + (i % 7) * 0.25f);
        mixer.SetTime(id, 0.01f);
        // Stops the very voices that loop. Left alone they would never end and would soon occupy
        // the whole mixer.
        if (i % 3 == 0) mixer.Stop(id);
    }
    done = true;
    // With the audio thread finished, the flag is final and the last checks run on one thread.
    audio.join();
    EXPECT_FALSE(outOfRange.load());
    mixer.StopAll();
    EXPECT_EQ(mixer.AliveVoices(), 0);
}

} // namespace
