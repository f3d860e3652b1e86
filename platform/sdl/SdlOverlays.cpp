/*
 * Puts the ads and the game service screen behind one set of calls, with the service screen drawn
 * last and asked first for input.
 */
#include "platform/sdl/SdlOverlays.h"

#include <algorithm>
#include <cmath>

#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlGameServiceScreen.h"

namespace platform {

// For 1280x720 the margins are 106 and 60, the panel is 1068x600, the close button is 72 wide at
// (1094, 68) and the bar is 801x12 at (239, 510).
FullScreenAdLayout FullScreenAdLayout::For(int w, int h) {
    FullScreenAdLayout l;
    int mx = std::max(8, w / 12), my = std::max(8, h / 12);
    l.panel = {mx, my, w - 2 * mx, h - 2 * my};
    int button = std::max(32, std::min(w, h) / 10);
    l.closeButton = {l.panel.x + l.panel.width - button - 8, l.panel.y + 8, button, button};
    l.progress = {l.panel.x + l.panel.width / 8, l.panel.y + l.panel.height * 3 / 4, l.panel.width * 3 / 4,
                  std::max(6, h / 60)};
    return l;
}

void SdlOverlays::SetScreenSize(int w, int h) {
    width = std::max(w, 1);
    height = std::max(h, 1);
    ads.SetScreenSize(width, height);
}

bool SdlOverlays::Modal() const { return ads.Modal() || SdlGameServiceScreen::Open(); }

void SdlOverlays::Draw(SdlDrawer& d) {
    ads.Draw(d);
    SdlGameServiceScreen::Draw(d, width, height);
}

bool SdlOverlays::Press(int x, int y) {
    // An open service screen uses up the press, so the ad beneath it does not get it.
    if (SdlGameServiceScreen::Close()) return true;
    return ads.Press(x, y);
}

bool SdlOverlays::Back() {
    if (SdlGameServiceScreen::Close()) return true;
    return ads.Back();
}

} // namespace platform
