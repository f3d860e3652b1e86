#pragma once
// Parameters of one synthesised sound effect: times in seconds, frequencies in Hz, slides in semitones a second.
#include <vector>

#include "tools/assetlib/Oscillator.h"

namespace tools {

struct SfxParams {
    Waveform wave = Waveform::Square;
    float freq = 440.0f;
    float freqMin = 20.0f;       // the slide stops here
    float freqMax = 12000.0f;
    float slide = 0.0f;          // semitones per second
    float slideAccel = 0.0f;     // semitones per second, per second
    float duty = 0.5f;
    float dutySlide = 0.0f;      // per second
    float attack = 0.01f;
    float sustain = 0.1f;
    float decay = 0.2f;
    float punch = 0.0f;          // extra level at the start of the sustain, fading over it
    float vibratoDepth = 0.0f;   // semitones
    float vibratoRate = 0.0f;    // Hz
    std::vector<float> steps;    // semitone offsets played in turn, each for stepTime
    float stepTime = 0.1f;
    float lowpass = 0.0f;        // cut-off; 0 = off
    float lowpassSlide = 0.0f;   // semitones per second
    float highpass = 0.0f;       // cut-off; 0 = off
    Waveform mixWave = Waveform::Sine;
    float mixRatio = 1.0f;       // second oscillator's frequency / the main one's
    float mix = 0.0f;            // second oscillator's share, 0..1
    float volume = 0.5f;
    float duration = 0.0f;       // 0 = attack + sustain + decay
    unsigned seed = 1;

    float Length() const { return duration > 0.0f ? duration : attack + sustain + decay; }
};

} // namespace tools
