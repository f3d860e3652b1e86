#pragma once
// A frame-rate meter: every updateInterval seconds of game time it averages the frames per second
// over the interval (game-time scale / frame time, per frame) into lastFPS and widens minFPS and
// maxFPS to take it in. Frames of no game time (the game paused) are left out, so the last value
// stands until play goes on. It draws nothing; FrameRateDisplay shows it.
#include "platform/Component.h"

class HUDFPSOLD : public platform::Component {
    NR_COMPONENT(HUDFPSOLD, platform::Component)
public:
    float updateInterval = 0.5f;
    float averageFPS = 0; // never written
    float maxFPS = 0;
    float minFPS = 5550;
    float accum = 0;
    int frames = 0;
    float timeleft = 0;
    int totalFPSCounted = 0;
    float lastFPS = 0; // the last interval's average; 0 until the first one ends

    void Start() override { timeleft = updateInterval; }
    void Update() override;
};
