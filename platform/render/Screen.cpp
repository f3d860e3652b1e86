/*
 * Keeps the display's state in one ScreenState per engine, which the setters write and the getters
 * read afresh at each call. Every call needs a current engine. Pollers can compare changeCount,
 * which rises at each setter call but SetDpi's, even if the value is the same.
 */
#include "platform/render/Screen.h"

#include "platform/Engine.h"

namespace platform {

namespace {
// The display of the current engine; a new engine starts at the headless defaults.
struct ScreenState {
    int w = 1280, h = 720;
    float dotsPerInch = 160;
    ScreenOrientation orient = ScreenOrientation::LandscapeLeft;
    bool hasSafeArea = false;
    Rect safe;
    int changes = 0;
};

ScreenState& State() { return Engine::Current().FindOrAdd<ScreenState>(); }
} // namespace

int Screen::width() { return State().w; }
int Screen::height() { return State().h; }
float Screen::dpi() { return State().dotsPerInch; }
ScreenOrientation Screen::orientation() { return State().orient; }
int Screen::changeCount() { return State().changes; }

Rect Screen::safeArea() {
    const ScreenState& s = State();
    if (s.hasSafeArea) return s.safe;
    return {0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
}

void Screen::SetSize(int width, int height) {
    ScreenState& s = State();
    s.w = width < 1 ? 1 : width;
    s.h = height < 1 ? 1 : height;
    // A square screen counts as landscape.
    s.orient = s.h > s.w ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
    ++s.changes;
}

// Once set, the area no longer follows SetSize, so a resize needs a new call here with the new
// area.
void Screen::SetSafeArea(Rect area) {
    ScreenState& s = State();
    s.safe = area;
    s.hasSafeArea = true;
    ++s.changes;
}

void Screen::SetDpi(float d) { State().dotsPerInch = d; }

void Screen::SetOrientation(ScreenOrientation o) {
    ScreenState& s = State();
    s.orient = o;
    ++s.changes;
}

} // namespace platform
