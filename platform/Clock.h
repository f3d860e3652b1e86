#pragma once
// The engine's one clock, advanced by its frame loop; Time reads it. Sums are kept in double so that
// fifty frames of 0.02 s make exactly one second; the float values game code sees are read from them.
#include <algorithm>
#include <cstdint>

namespace platform {

class Clock {
public:
    float time() const { return static_cast<float>(game); }
    float realtimeSinceStartup() const { return static_cast<float>(real); }
    float timeSinceLevelLoad() const { return static_cast<float>(level); }
    float deltaTime() const { return delta; }
    float unscaledDeltaTime() const { return unscaledDelta; }
    float fixedTime() const { return fixed; }
    int64_t frameCount() const { return frames; }
    bool inFixedStep() const { return inFixed; }

    float timeScale = 1;                     // 0 pauses; survives scene loads
    float fixedDeltaTime = 0.02f;            // the physics step
    float maximumDeltaTime = 1.0f / 3.0f;    // clamp on one frame's real time
    int targetFrameRate = -1;                // -1: as fast as the display allows

    // The start of a frame of realDeltaSeconds (negative counts as 0).
    void BeginFrame(float realDeltaSeconds) {
        if (realDeltaSeconds < 0) realDeltaSeconds = 0;
        real += realDeltaSeconds;
        unscaledDelta = std::min(realDeltaSeconds, maximumDeltaTime);
        delta = unscaledDelta * std::max(0.0f, timeScale);
        game += delta;
        level += delta;
        ++frames;
    }
    // One physics step: deltaTime reads the step until EndFixedStep.
    void BeginFixedStep() {
        fixed += fixedDeltaTime;
        inFixed = true;
        savedDelta = delta;
        delta = fixedDeltaTime;
    }
    void EndFixedStep() {
        inFixed = false;
        delta = savedDelta;
    }
    void LevelLoaded() { level = 0; }
    // Puts the game clock at t (a tool or a test that needs a given hour).
    void SetTime(float t) { game = t; }

private:
    double game = 0, real = 0, level = 0;
    float delta = 0, unscaledDelta = 0, savedDelta = 0;
    float fixed = 0;
    int64_t frames = 0;
    bool inFixed = false;
};

} // namespace platform
