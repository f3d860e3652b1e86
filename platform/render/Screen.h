#pragma once
// The display as the game sees it: size in pixels, safe area (pixels, origin bottom-left, width and height
// as sizes), density in dots per inch and orientation. Set by the backend; components poll it, so a size
// change shows at their next read. The state is the current engine's: a new engine starts at the headless
// defaults (1280 by 720, 160 dpi).
#include "platform/Math.h"

namespace platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    // The safe area follows the whole screen until the backend sets one.
    static Rect safeArea();
    static ScreenOrientation orientation();
    // Bumped by every change of size, safe area or orientation.
    static int changeCount();

    // Sizes below 1 are taken as 1 (a minimised window must not divide by zero). Sets the orientation
    // from the shape (portrait when taller than wide) unless the backend sets one afterwards.
    static void SetSize(int width, int height);
    static void SetSafeArea(Rect area);
    static void SetDpi(float dotsPerInch);
    static void SetOrientation(ScreenOrientation o);
};

} // namespace platform
