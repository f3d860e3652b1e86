#pragma once
// What the desktop stand-ins of the phone services show over the game: the house ads' banners and
// full-screen ad (with its close button, or the countdown to it, and a rewarded video's progress), and the
// local game service's leaderboard and achievements screens (SdlGameServiceScreen). While a full-screen ad or a service screen
// is open it takes the player's clicks, touches and Escape, as the real overlays do. Main thread only;
// the services are looked up each frame (AdNetwork::Find, GameService::Find).
#include "platform/Math.h"
#include "platform/sdl/PassView.h"
#include "platform/sdl/SdlAdOverlay.h"

namespace platform {

class SdlDrawer;

struct FullScreenAdLayout {
    PixelBox panel;
    PixelBox closeButton;
    PixelBox progress; // rewarded video's bar

    // The panel fills most of the screen; the close button sits in its top-right corner.
    static FullScreenAdLayout For(int screenWidth, int screenHeight);
};

class SdlOverlays {
public:
    // Tells the ad network the screen's pixel size (banners are placed in it).
    void SetScreenSize(int width, int height);
    void Draw(SdlDrawer& drawer);

    // True while an overlay takes the input (the game then gets none).
    bool Modal() const;
    // A press at output pixels (top-left origin); true when an overlay took it.
    bool Press(int x, int y);
    // Escape or Back; true when it closed a service screen (or was swallowed by an open ad).
    bool Back();

    SdlAdOverlay& Ads() { return ads; }

private:
    int width = 1280, height = 720;
    SdlAdOverlay ads;
};

} // namespace platform
