#pragma once
// The clocks of the engine, advanced once a frame by the engine's frame loop. All values in seconds.
// time stands still at timeScale 0; realtimeSinceStartup and unscaledDeltaTime never do.
#include <cstdint>

namespace platform {

class Time {
public:
    static float time;                 // game clock: scaled seconds since start
    static float realtimeSinceStartup; // real-time clock
    static float deltaTime;            // scaled seconds of this frame (fixedDeltaTime inside a physics step)
    static float unscaledDeltaTime;    // real seconds of this frame, after the clamp
    static float timeScale;            // 0 pauses; survives scene loads
    static float timeSinceLevelLoad;   // scaled seconds since the current scene was loaded
    static float fixedDeltaTime;       // the physics step, 0.02 s
    static float maximumDeltaTime;     // clamp on one frame's real time
    static float fixedTime;            // game clock at the current physics step
    static int64_t frameCount;
    static int targetFrameRate;        // -1: as fast as the display allows
    static bool inFixedStep;

    // Back to the start-of-process values (tests).
    static void Reset();
};

} // namespace platform
