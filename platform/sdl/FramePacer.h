#pragma once
// Real frame times and pacing to a target frame rate, on an injectable clock (seconds) and sleep.
// Delta() gives the real seconds since the previous Delta() (1/60 s the first time); Pace(fps) waits
// until one 1/fps period has passed since the previous Pace. A frame that overran starts a new
// schedule rather than rushing the next frames to catch up. fps <= 0: no waiting (vsync or free run).
#include <functional>

namespace platform {

class FramePacer {
public:
    using Clock = std::function<double()>;
    using Sleep = std::function<void(double seconds)>;

    // The steady clock and a real sleep.
    FramePacer();
    FramePacer(Clock clock, Sleep sleep);

    float Delta();
    void Pace(int framesPerSecond);

private:
    Clock clock;
    Sleep sleep;
    double lastDelta = -1;
    double nextDue = -1;
};

} // namespace platform
