/*
 * Defines the clock values with their starting values, and a Reset that puts them all back.
 */
#include "platform/Time.h"

namespace platform {

float Time::time = 0;
float Time::realtimeSinceStartup = 0;
float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::timeScale = 1;
float Time::timeSinceLevelLoad = 0;
float Time::fixedDeltaTime = 0.02f;
float Time::maximumDeltaTime = 1.0f / 3.0f;
float Time::fixedTime = 0;
int64_t Time::frameCount = 0;
int Time::targetFrameRate = -1;
bool Time::inFixedStep = false;

// Repeats the initial values above, so a default changed there must be changed here too.
void Time::Reset() {
    time = realtimeSinceStartup = deltaTime = unscaledDeltaTime = timeSinceLevelLoad = fixedTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    maximumDeltaTime = 1.0f / 3.0f;
    frameCount = 0;
    targetFrameRate = -1;
    inFixedStep = false;
}

} // namespace platform
