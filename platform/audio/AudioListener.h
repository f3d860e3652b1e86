#pragma once
// The one listener of the game. volume 0..1 scales everything heard: the engine's AudioSystem hands it
// to its mixer as the master volume at the end of every frame. It lives in that system, so it survives
// scene loads and goes with the engine.
namespace platform {

class AudioListener {
public:
    static float volume();
    static void SetVolume(float volume);
};

} // namespace platform
