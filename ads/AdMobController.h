#pragma once
// The static ad controller. For now its one operation the audio needs: the ads' volume follows the
// sound-effects volume. All state is static; main thread only.

class AdMobController {
public:
    // Passes volume (0..1) to the ad network as the application volume for ads; needs no prior
    // initialisation. A failure of the network is logged and swallowed.
    static void SetVolume(float volume);
    // Routes every change of the sound-effects volume here (call once at start-up).
    static void ConnectVolume();
};
