/*
 * Turns clock readings into frame times and sleeps away the rest of a frame period; the two jobs
 * share the clock but keep separate state, so either works without the other.
 */
#include "platform/sdl/FramePacer.h"

#include <chrono>
#include <thread>

namespace platform {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SleepSeconds(double s) {
    if (s > 0) std::this_thread::sleep_for(std::chrono::duration<double>(s));
}

} // namespace

FramePacer::FramePacer() : FramePacer(SteadySeconds, SleepSeconds) {}

FramePacer::FramePacer(Clock c, Sleep s) : clock(std::move(c)), sleep(std::move(s)) {}

float FramePacer::Delta() {
    double now = clock();
    double d = lastDelta < 0 ? 1.0 / 60.0 : now - lastDelta;
    lastDelta = now;
    return d < 0 ? 0.0f : static_cast<float>(d);
}

void FramePacer::Pace(int fps) {
    double now = clock();
    if (fps <= 0) {
        nextDue = -1;
        return;
    }
    double period = 1.0 / fps;
    if (nextDue < 0 || now >= nextDue) { // first frame, or one that overran: schedule from now
        nextDue = now + period;
        return;
    }
    // At 50 fps with nextDue 10.02 and now 10.015 this sleeps 5 ms and moves nextDue to 10.04.
    // Stepping from the due time, not from the clock, keeps small sleep errors from adding up.
    sleep(nextDue - now);
    nextDue += period;
}

} // namespace platform
