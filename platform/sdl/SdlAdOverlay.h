#pragma once
// The house ads on the desktop's screen, as the phone's ad views would show them: banners where the
// network placed them (a small ship and the banner's line), and the open full-screen ad over everything
// (the game's title, its line of text, a drawn ship, the close button once its countdown is over, a
// rewarded video's progress). While a full-screen ad is open it takes the player's hands: a press on
// the close button, Escape or Back, the remote's select key or a gamepad's A, B, Back or Start closes it
// once the button shows; a press elsewhere on the ad is a tap on it. Main thread only; the network is
// looked up each call (AdNetwork::Find), so nothing is held across frames.
#include "platform/Math.h"
#include "platform/sdl/PassView.h"

union SDL_Event;

namespace platform {

class SdlDrawer;

struct HouseAdLayout {
    PixelBox panel;
    PixelBox closeButton;
    PixelBox picture;  // the drawn ship
    PixelBox progress; // a rewarded video's bar

    // The panel fills most of the screen; the close button sits in its top-right corner.
    static HouseAdLayout For(int screenWidth, int screenHeight);
};

class SdlAdOverlay {
public:
    // Tells the ad network the screen's pixel size (banners are placed in it).
    void SetScreenSize(int width, int height);
    void Draw(SdlDrawer& drawer) const;

    // True while a full-screen ad is open (the game then gets no presses).
    bool Modal() const;
    // A press at output pixels (top-left origin); true when an ad took it.
    bool Press(int x, int y);
    // Escape or Back; true when an open ad took it.
    bool Back();
    // Key and gamepad presses that close an open ad (remote select, A, B, Back, Start); true when taken.
    bool Handle(const SDL_Event& e);

private:
    int width = 1280, height = 720;
};

} // namespace platform
