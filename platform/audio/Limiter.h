#pragma once
// The mix bus's peak limiter: a loud sum is turned down by a smoothly moving gain, never clamped.
// Up to kThreshold a frame passes untouched, so one sound keeps its own level. Above it the gain
// falls within about kAttack seconds, holds for kHold while the peaks keep coming (a steady tone is
// scaled, not reshaped) and comes back over about kRelease. The first instant of a loud onset, before
// the gain has caught it, is bent softly into kThreshold..kCeiling: no sample ever reaches full
// scale, which leaves headroom for the device's own conversion. One gain for both channels, so the
// stereo image stays put. Non-finite input reads as silence. Allocates nothing; not thread safe
// (the mixer calls it under its lock).
namespace platform {

class Limiter {
public:
    static constexpr float kThreshold = 0.891f; // -1 dBFS, where the built sounds and music peak
    static constexpr float kCeiling = 0.977f;   // -0.2 dBFS
    static constexpr float kAttack = 0.001f;
    static constexpr float kHold = 0.02f;
    static constexpr float kRelease = 0.15f;

    explicit Limiter(int sampleRate);

    // In place, interleaved stereo.
    void Process(float* samples, int frames);
    // The gain now applied: 1 when nothing is being limited.
    float Gain() const { return gain; }

private:
    float attackStep;  // share of the way to the target gain covered each frame
    float releaseKeep; // share of the envelope kept each frame once the hold is over
    int holdFrames;
    float envelope = 0.0f;
    int holdLeft = 0;
    float gain = 1.0f;
};

} // namespace platform
