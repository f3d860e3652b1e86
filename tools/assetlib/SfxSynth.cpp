/*
 * Renders an effect one sample at a time. Slide, steps and vibrato add up in semitones and set the
 * frequency of two oscillators, whose mix then passes the low-pass, the high-pass, the envelope
 * and a short end fade. Oscillator phase and filter state carry over from one sample to the next,
 * so samples must be computed in order.
 */
#include "tools/assetlib/SfxSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/assetlib/WavWriter.h"

namespace tools {

namespace {
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Share of the remaining distance a one-pole filter covers in each sample; 1000 Hz gives about
// 0.13. The clamp keeps a sliding cut-off in a usable range.
float OnePoleCoef(float cutoffHz) {
    cutoffHz = std::clamp(cutoffHz, 10.0f, 20000.0f);
    return 1.0f - std::exp(-kTwoPi * cutoffHz / WavWriter::kSampleRate);
}
float Semis(float s) { return std::exp2(s / 12.0f); }
} // namespace

// Takes each finished stage off t, so every test sees the time within its own stage. A stage of
// length 0 fails its test and is never divided by. Punch 0.5 starts the sustain at 1.5 and fades
// to 1; past the decay the level is 0.
float SfxSynth::Envelope(const SfxParams& p, float t) {
    if (t < p.attack) return p.attack > 0.0f ? t / p.attack : 1.0f;
    t -= p.attack;
    if (t < p.sustain) return 1.0f + p.punch * (1.0f - t / p.sustain);
    t -= p.sustain;
    if (t < p.decay) return 1.0f - t / p.decay;
    return 0.0f;
}

std::vector<std::int16_t> SfxSynth::Render(const SfxParams& p) {
    const auto count = static_cast<std::size_t>(std::lround(p.Length() * WavWriter::kSampleRate));
    std::vector<std::int16_t> out(count);
    Oscillator main(p.wave, p.seed);
    Oscillator second(p.mixWave, p.seed + 7919u);
    float lp1 = 0.0f, lp2 = 0.0f, hpState = 0.0f;
    const float dt = 1.0f / WavWriter::kSampleRate;
    const std::size_t fadeOut = std::min<std::size_t>(count, 88); // 2 ms, against a click at the end
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) * dt;
        // The slide speed summed over time: slide 12 and slideAccel 24 give 6 + 3 = 9 semitones
        // after 0.5 seconds.
        float semis = p.slide * t + 0.5f * p.slideAccel * t * t;
        if (!p.steps.empty()) {
            // The last step holds once the list has run out.
            auto step = std::min(static_cast<std::size_t>(t / p.stepTime), p.steps.size() - 1);
            semis += p.steps[step];
        }
        if (p.vibratoDepth != 0.0f) semis += p.vibratoDepth * std::sin(kTwoPi * p.vibratoRate * t);
        const float freq = std::clamp(p.freq * Semis(semis), p.freqMin, p.freqMax);
        const float duty = std::clamp(p.duty + p.dutySlide * t, 0.02f, 0.98f);
        float v = main.Next(freq, duty);
        if (p.mix > 0.0f) v = v * (1.0f - p.mix) + second.Next(freq * p.mixRatio, duty) * p.mix;
        if (p.lowpass > 0.0f) {
            const float a = OnePoleCoef(p.lowpass * Semis(p.lowpassSlide * t));
            lp1 += a * (v - lp1);
            lp2 += a * (lp1 - lp2);
            v = lp2;
        }
        if (p.highpass > 0.0f) {
            // hpState follows the low frequencies, and taking it away leaves the high ones.
            hpState += OnePoleCoef(p.highpass) * (v - hpState);
            v -= hpState;
        }
        v *= Envelope(p, t) * p.volume;
        // The factor falls from 1 to 1 / fadeOut on the last sample.
        if (i + fadeOut >= count) v *= static_cast<float>(count - i) / static_cast<float>(fadeOut);
        out[i] = WavWriter::ToPcm(v);
    }
    return out;
}

} // namespace tools
