/*
 * Turns waveform names into enum values and generates samples from a phase counted in periods.
 * Each call to Next adds freqHz / kSampleRate to the phase and shapes the wrapped result, so the
 * frequency may change between calls without a jump in phase.
 */
#include "tools/assetlib/Oscillator.h"

#include <cmath>
#include <numbers>

#include "tools/assetlib/WavWriter.h"

namespace tools {

std::optional<Waveform> Oscillator::Parse(std::string_view name) {
    if (name == "sine") return Waveform::Sine;
    if (name == "square") return Waveform::Square;
    if (name == "saw") return Waveform::Saw;
    if (name == "triangle") return Waveform::Triangle;
    if (name == "noise") return Waveform::Noise;
    return std::nullopt;
}

float Oscillator::Next(float freqHz, float duty) {
    const double step = static_cast<double>(freqHz) / WavWriter::kSampleRate;
    const double before = phase;
    phase += step;
    // Works on the phase before it is wrapped: a move from 0.4 to 0.6 doubles to 0.8 and 1.2, the
    // floors differ, and a new value is drawn. The test for 0.0 gives the very first call a value.
    if (wave == Waveform::Noise) {
        // New value at every half period.
        if (std::floor(phase * 2.0) != std::floor(before * 2.0) || before == 0.0) held = rng.Signed();
    }
    phase -= std::floor(phase);
    const auto p = static_cast<float>(phase);
    switch (wave) {
    case Waveform::Sine: return std::sin(2.0f * std::numbers::pi_v<float> * p);
    case Waveform::Square: return p < duty ? 1.0f : -1.0f;
    case Waveform::Saw: return 2.0f * p - 1.0f;
    case Waveform::Triangle: return p < 0.5f ? 4.0f * p - 1.0f : 3.0f - 4.0f * p;
    case Waveform::Noise: return held;
    }
    return 0.0f;
}

} // namespace tools
