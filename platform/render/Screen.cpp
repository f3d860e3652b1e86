#include "platform/render/Screen.h"

namespace platform {

int Screen::w = 1280;
int Screen::h = 720;
float Screen::dotsPerInch = 160;
ScreenOrientation Screen::orient = ScreenOrientation::LandscapeLeft;
bool Screen::hasSafeArea = false;
Rect Screen::safe;
int Screen::changes = 0;

Rect Screen::safeArea() {
    if (hasSafeArea) return safe;
    return {0, 0, static_cast<float>(w), static_cast<float>(h)};
}

void Screen::SetSize(int width, int height) {
    w = width < 1 ? 1 : width;
    h = height < 1 ? 1 : height;
    orient = h > w ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    ++changes;
}

void Screen::SetSafeArea(Rect area) {
    safe = area;
    hasSafeArea = true;
    ++changes;
}

void Screen::SetDpi(float d) { dotsPerInch = d; }

void Screen::SetOrientation(ScreenOrientation o) {
    orient = o;
    ++changes;
}

void Screen::Reset() {
    w = 1280;
    h = 720;
    dotsPerInch = 160;
    orient = ScreenOrientation::LandscapeLeft;
    hasSafeArea = false;
    safe = {};
    changes = 0;
}

} // namespace platform
