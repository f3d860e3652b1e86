/*
 * Averages the frame rate over intervals of updateInterval and tracks the lowest and highest
 * averages. Each finished interval raises totalFPSCounted, by which FrameRateDisplay notices new
 * figures.
 */
#include "scenery/HUDFPSOLD.h"

#include "platform/Fields.h"
#include "platform/Time.h"

void HUDFPSOLD::Reflect(platform::TypeBuilder<HUDFPSOLD>& b) {
    b.Field<&HUDFPSOLD::updateInterval>()
        .Field<&HUDFPSOLD::averageFPS>()
        .Field<&HUDFPSOLD::maxFPS>()
        .Field<&HUDFPSOLD::minFPS>()
        .Field<&HUDFPSOLD::accum>()
        .Field<&HUDFPSOLD::frames>()
        .Field<&HUDFPSOLD::timeleft>()
        .Field<&HUDFPSOLD::totalFPSCounted>();
}

void HUDFPSOLD::Update() {
    const float dt = platform::Time::deltaTime();
    if (!(dt > 0)) return; // paused: scale / 0 is no rate at all
    timeleft -= dt;
    // Dividing the scale by the scaled frame time gives the real rate: 0.5 / 0.01 is 50.
    accum += platform::Time::timeScale() / dt;
    ++frames;
    if (timeleft > 0) return;
    // The mean of the single rates: 50 and 100 give 75. The count is at least 1 here.
    const float average = accum / static_cast<float>(frames);
    lastFPS = average;
    if (average < minFPS) minFPS = average;
    if (average > maxFPS) maxFPS = average;
    ++totalFPSCounted;
    accum = 0;
    frames = 0;
    timeleft = updateInterval;
}
