#pragma once
// The one listener of the game. volume 0..1 scales everything heard: the AudioSystem hands it to
// its mixer as the master volume at the end of every frame. Process-wide, so it survives scene loads.
namespace platform {

class AudioListener {
public:
    static float volume;
};

} // namespace platform
