#pragma once
// What kind of device the game runs on. On the desktop: platform "desktop", never Android or iOS;
// the model is "<system> <machine>" (uname), or $NOVARAIDER_DEVICE_MODEL to try the layouts of
// another device (e.g. "AFTB" for a TV box). Static faces; the model set is the
// current engine's.
#include <string>

namespace platform {

class Device {
public:
    static const std::string& Model();
    static const std::string& Platform();
    static bool IsAndroid();
    static bool IsIOS();
    // Replaces the model (tests; an empty text goes back to the detected one).
    static void SetModel(std::string model);
};

} // namespace platform
