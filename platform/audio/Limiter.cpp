/*
 * Turns loud stereo frames down in place. Process follows the louder channel with an envelope that
 * jumps up, holds, then decays; the envelope sets a target gain, the gain glides there, and Knee
 * bends what still sticks out. This state carries over between calls, so blocks of one stream must
 * arrive in order.
 */
#include "platform/audio/Limiter.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform {

namespace {

// Linear to kThreshold, then a tanh knee with slope 1 at the join that flattens out at kCeiling.
float Knee(float x) {
    constexpr float t = Limiter::kThreshold;
    constexpr float room = Limiter::kCeiling - Limiter::kThreshold;
    const float a = std::fabs(x);
    if (a <= t) return x;
    // For x = 1: 0.891 + 0.086 * tanh(0.109 / 0.086) is about 0.964.
    return std::copysign(t + room * std::tanh((a - t) / room), x);
}

} // namespace

Limiter::Limiter(int sampleRate) {
    assert(sampleRate > 0 && "Limiter: the sample rate must be positive");
    const double rate = std::max(sampleRate, 1);
    // At 48000 Hz this is 1 - exp(-1/48), about 0.0206 per frame.
    attackStep = static_cast<float>(1.0 - std::exp(-1.0 / (kAttack * rate)));
    releaseKeep = static_cast<float>(std::exp(-1.0 / (kRelease * rate)));
    holdFrames = static_cast<int>(std::lround(kHold * rate));
}

void Limiter::Process(float* samples, int frames) {
    for (int i = 0; i < frames; ++i) {
        float& l = samples[2 * i];
        float& r = samples[2 * i + 1];
        // An infinite sample would keep the envelope infinite and the gain near 0 for good.
        if (!std::isfinite(l)) l = 0.0f;
        if (!std::isfinite(r)) r = 0.0f;
        const float peak = std::max(std::fabs(l), std::fabs(r));
        if (peak >= envelope) {
            envelope = peak;
            holdLeft = holdFrames;
        } else if (holdLeft > 0) {
            --holdLeft;
        } else {
            envelope = std::max(peak, envelope * releaseKeep);
        }
        // An envelope of 1.782 gives a target of 0.5.
        const float target = envelope > kThreshold ? kThreshold / envelope : 1.0f;
        gain += (target - gain) * attackStep;
        if (std::fabs(target - gain) < 1e-5f) gain = target; // float steps this small would stall short of 1
        l = Knee(l * gain);
        r = Knee(r * gain);
    }
}

} // namespace platform
