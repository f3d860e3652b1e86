/*
 * Feeds short effect texts through the parser into parameters and renders those into signed
 * samples at 44100 a second. The render tests look at equality, count, peak, tail and zero
 * crossings instead of exact sample values. The error tests stop at the parser and compare its
 * complete message.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/assetlib/SfxParser.h"
#include "tools/assetlib/SfxSynth.h"
#include "tools/assetlib/WavWriter.h"

using tools::SfxParams;
using tools::SfxParser;
using tools::SfxSynth;

namespace {

// A failed parse marks the test as failed but does not end it: default parameters come back, so
// the caller runs on and may add further failures.
SfxParams Parse(const char* text) {
    auto r = SfxParser::Parse(text, "test.sfx");
    EXPECT_TRUE(r.params) << r.error;
    return r.params.value_or(SfxParams{});
}

TEST(SfxSynth, SameParamsGiveTheSameSamples) {
    const auto p = Parse("wave noise\nfreq 3000\nslide -20\nlowpass 4000\nsustain 0.1\ndecay 0.3\nseed 42\n");
    const auto a = SfxSynth::Render(p);
    const auto b = SfxSynth::Render(p);
    EXPECT_EQ(a, b);
    auto other = p;
    other.seed = 43;
    EXPECT_NE(SfxSynth::Render(other), a) << "the seed must drive the noise";
}

struct LengthCase {
    const char* text;
    float seconds;
};

class SfxLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SfxLength, SampleCountFollowsTheEnvelopeOrDuration) {
    const auto samples = SfxSynth::Render(Parse(GetParam().text));
    // Rounded because a float product such as 0.31f * 44100 need not come out whole, and
    // truncation could lose a sample; here it gives 13671.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(GetParam().seconds * 44100)));
    // Ends the test on an empty result, since back() and the dereferenced maximum below need at
    // least one sample.
    ASSERT_FALSE(samples.empty());
    EXPECT_LT(std::abs(samples.back()), 200) << "the tail is faded so the sound ends without a click";
    EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 3000) << "the sound is audible";
}

// Without a duration the length is attack + sustain + decay: 0.01 + 0.1 + 0.2 = 0.31 s.
INSTANTIATE_TEST_SUITE_P(
    Envelopes, SfxLength,
    ::testing::Values(LengthCase{"attack 0.01\nsustain 0.1\ndecay 0.2\nvolume 0.5", 0.31f},
                      LengthCase{"attack 0\nsustain 0.05\ndecay 0\nvolume 0.5", 0.05f},
                      // duration cuts a long envelope short and pads a short one with silence
                      LengthCase{"sustain 1\ndecay 1\nduration 0.25\nvolume 0.5", 0.25f},
                      LengthCase{"sustain 0.1\ndecay 0.1\nduration 1.5\nvolume 0.5", 1.5f}));

TEST(SfxSynth, StepsChangeThePitch) {
    // Two halves an octave apart: the second should cross zero about twice as often.
    auto p = Parse("wave square\nfreq 440\nattack 0\nsustain 0.2\ndecay 0\nsteps 0 12\nstep_time 0.1\n");
    const auto s = SfxSynth::Render(p);
    auto crossings = [&](std::size_t from, std::size_t to) {
        int n = 0;
        // Counts sign changes between neighbours, with zero on the positive side. Starting at from
        // + 1 keeps the pair that spans the two halves out of both counts.
        for (std::size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
        return n;
    };
    // A step_time of 0.1 s puts the octave jump at sample 4410. That gives about 88 crossings at
    // 440 Hz and 176 at 880 Hz.
    const int first = crossings(0, 4410), second = crossings(4410, 8820);
    EXPECT_NEAR(static_cast<double>(second) / first, 2.0, 0.1);
}

TEST(SfxParser, ReadsEveryKindOfValue) {
    const auto p = Parse("# laser\nwave saw   # bright\nfreq 1200\nmix_wave noise\nsteps 0 4 7\nseed 9\n\n");
    EXPECT_EQ(p.wave, tools::Waveform::Saw);
    EXPECT_EQ(p.mixWave, tools::Waveform::Noise);
    EXPECT_FLOAT_EQ(p.freq, 1200.0f);
    EXPECT_EQ(p.steps, (std::vector<float>{0, 4, 7}));
    EXPECT_EQ(p.seed, 9u);
}

struct BadCase {
    const char* text;
    const char* error;
};

class SfxParserErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SfxParserErrors, NameFileAndLine) {
    auto r = SfxParser::Parse(GetParam().text, "shot.sfx");
    EXPECT_FALSE(r.params);
    EXPECT_EQ(r.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    BadLines, SfxParserErrors,
    ::testing::Values(BadCase{"freq 440\nfrequency 3", "shot.sfx:2: unknown key 'frequency'"},
                      BadCase{"wave organ", "shot.sfx:1: 'wave' wants one of sine square saw triangle noise"},
                      BadCase{"\n\nfreq 44x0", "shot.sfx:3: 'freq' wants one number"},
                      BadCase{"freq 440 880", "shot.sfx:1: 'freq' wants one number"},
                      BadCase{"steps 0 four", "shot.sfx:1: bad semitone 'four' in steps"},
                      BadCase{"seed -1", "shot.sfx:1: 'seed' wants one whole number >= 0"},
                      BadCase{"duration 30", "shot.sfx:1: length must be in (0, 10] seconds"}));

} // namespace
