#pragma once
// One band-unlimited oscillator for the synths: call Next(freqHz) once a sample at kSampleRate; output in [-1, 1].
#include <optional>
#include <string_view>

#include "tools/assetlib/Rng.h"

namespace tools {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

class Oscillator {
public:
    explicit Oscillator(Waveform wave, unsigned seed = 1) : wave(wave), rng(seed) {}

    static std::optional<Waveform> Parse(std::string_view name);

    // duty: high share of a square period, 0..1. Noise holds a random value for half a period,
    // so its pitch follows freqHz like the other waves.
    float Next(float freqHz, float duty = 0.5f);

private:
    Waveform wave;
    Rng rng;
    double phase = 0.0;
    float held = 0.0f;
};

} // namespace tools
