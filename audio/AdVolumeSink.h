#pragma once
// Where a change of the sound-effects volume goes on to the ads, so that ads play as loud as the
// game's sounds. The ads code sets `hook` once at start-up (to its ad controller's SetVolume, which
// deals with the ad network's failures itself); until then a change reaches nobody. volume is a
// fraction 0..1. Main thread only; the hook lives for the process.
#include <functional>

class AdVolumeSink {
public:
    static inline std::function<void(float)> hook;

    static void SetVolume(float volume) {
        if (hook) hook(volume);
    }
};
