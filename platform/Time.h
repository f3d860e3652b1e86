#pragma once
// The clocks game code reads: thin reads of the current engine's one clock (platform/Clock.h), which
// its frame loop advances once a frame. All values in seconds. time stands still at timeScale 0;
// realtimeSinceStartup and unscaledDeltaTime never do.
#include <cassert>
#include <cstdint>

#include "platform/Clock.h"

namespace platform {

namespace detail {
extern Clock* currentClock; // the current engine's clock; null while no engine exists
}

class Time {
public:
    static float time() { return C().time(); }                                 // scaled seconds since start
    static float realtimeSinceStartup() { return C().realtimeSinceStartup(); } // real-time clock
    static float deltaTime() { return C().deltaTime(); } // scaled seconds of this frame (fixedDeltaTime inside a physics step)
    static float unscaledDeltaTime() { return C().unscaledDeltaTime(); } // real seconds of this frame, after the clamp
    static float timeScale() { return C().timeScale; }                   // 0 pauses; survives scene loads
    static float timeSinceLevelLoad() { return C().timeSinceLevelLoad(); } // scaled seconds since the scene was loaded
    static float fixedDeltaTime() { return C().fixedDeltaTime; }          // the physics step, 0.02 s
    static float maximumDeltaTime() { return C().maximumDeltaTime; }      // clamp on one frame's real time
    static float fixedTime() { return C().fixedTime(); }                  // game clock at the current physics step
    static int64_t frameCount() { return C().frameCount(); }
    static int targetFrameRate() { return C().targetFrameRate; } // -1: as fast as the display allows
    static bool inFixedStep() { return C().inFixedStep(); }

    static void SetTimeScale(float scale) { C().timeScale = scale; }
    static void SetFixedDeltaTime(float seconds) { C().fixedDeltaTime = seconds; }
    static void SetMaximumDeltaTime(float seconds) { C().maximumDeltaTime = seconds; }
    static void SetTargetFrameRate(int framesPerSecond) { C().targetFrameRate = framesPerSecond; }
    static void SetTime(float seconds) { C().SetTime(seconds); }

private:
    static Clock& C() {
        assert(detail::currentClock && "no Engine is current: the clock is the engine's");
        return *detail::currentClock;
    }
};

} // namespace platform
