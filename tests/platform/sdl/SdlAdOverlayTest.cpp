// The house ads' own drawing and the hands that close them, on the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

#include "SoftwareCanvas.h"
#include "platform/Engine.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdRequest.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/RewardedVideoAd.h"
#include "platform/sdl/SdlAdOverlay.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"

using namespace platform;

namespace {

// Runs a house ad network inside an engine and hands made-up SDL events to the overlay. The canvas
// is a base class, so its renderer and drawer exist before the overlay and outlast it.
class SdlAdOverlayTest : public ::testing::Test, protected SoftwareCanvas {
protected:
    static constexpr int kW = 400, kH = 240;
    SdlAdOverlayTest() : SoftwareCanvas(kW, kH) {
        HouseAdSettings s;
        s.latencySeconds = 0;
        // Ten frames of 0.02 seconds, which is what the tests below count by.
        s.closeButtonDelaySeconds = 0.2f;
        s.autoCloseSeconds = 0;
        s.rewardedSeconds = 1;
        ads = std::make_shared<HouseAdNetwork>(s);
        AdNetwork::AddTo(engine, ads);
        overlay.SetScreenSize(kW, kH);
    }
    void Frames(int n) { engine.Run(n, 0.02f); }
    // The pitch is in bytes, so dividing by 4 gives the row length in 32-bit pixels. It may be
    // longer than the width, which is why kW is not used.
    SDL_Color Pixel(int x, int y) const {
        SDL_Color c{};
        SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x], surface->format, &c.r, &c.g,
                    &c.b, &c.a);
        return c;
    }
    // SDL queues its draw calls, so the flush is needed before Pixel reads the surface. The black
    // clear gives the unfilled part of the bar a known ground.
    void Draw() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        overlay.Draw(*drawer);
        SDL_RenderFlush(renderer);
    }
    // Leaves a video open with one frame run. The two frames after LoadAd let the ad arrive before
    // Show.
    void OpenVideo() {
        auto video = ads->RewardedVideo();
        video->LoadAd(AdRequest::Builder().Build(), "unit");
        Frames(2);
        video->Show();
        Frames(1);
    }
    static SDL_Event Pad(SDL_GameControllerButton b) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = static_cast<Uint8>(b);
        return e;
    }
    static SDL_Event Key(SDL_Keycode k) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        return e;
    }

    Engine engine;
    std::shared_ptr<HouseAdNetwork> ads;
    SdlAdOverlay overlay;
};

TEST_F(SdlAdOverlayTest, AVideoShowsTheShipAndHowMuchOfItHasRun) {
    OpenVideo();
    // Worked out for the same size the overlay was given, so the points sampled below lie where it
    // draws.
    const HouseAdLayout l = HouseAdLayout::For(kW, kH);
    // 25 * 0.02 is 0.5 of the video's 1 second, plus the one frame OpenVideo ran. The bar is
    // therefore read at a quarter and at three quarters, well clear of the edge between them.
    Frames(25); // half the video
    Draw();
    const SDL_Color hull = Pixel(l.picture.x + l.picture.width / 2, l.picture.y + l.picture.height / 2);
    EXPECT_GT(hull.r, 150) << "the ship's light hull";
    const int barY = l.progress.y + l.progress.height / 2;
    EXPECT_GT(Pixel(l.progress.x + l.progress.width / 4, barY).b, 200) << "the watched part is filled";
    EXPECT_LT(Pixel(l.progress.x + l.progress.width * 3 / 4, barY).b, 100) << "the rest is not";
}

TEST_F(SdlAdOverlayTest, PadButtonsAreSwallowedDuringTheCountdownAndCloseTheAdAfterIt) {
    for (SDL_GameControllerButton b : {SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK,
                                       SDL_CONTROLLER_BUTTON_START}) {
        SCOPED_TRACE(static_cast<int>(b));
        OpenVideo();
        EXPECT_TRUE(overlay.Handle(Pad(b)));
        EXPECT_TRUE(ads->CurrentScreen().fullScreenOpen);
        // With OpenVideo's frame that makes 0.22 seconds, just past the 0.2 second countdown but
        // long before the video ends.
        Frames(10);
        EXPECT_TRUE(overlay.Handle(Pad(b)));
        EXPECT_FALSE(ads->CurrentScreen().fullScreenOpen);
        Frames(1);
    }
    EXPECT_FALSE(overlay.Handle(Pad(SDL_CONTROLLER_BUTTON_A))) << "with nothing open the game gets its buttons";
}

TEST_F(SdlAdOverlayTest, TheRemotesSelectKeyClosesAnOpenAdAndOtherKeysPassWhenNoneIs) {
    auto ad = ads->CreateInterstitialAd("unit");
    ad->LoadAd(AdRequest::Builder().Build());
    Frames(2);
    ad->Show();
    EXPECT_TRUE(overlay.Handle(Key(SDLK_RETURN))) << "swallowed during the countdown";
    EXPECT_TRUE(ads->CurrentScreen().fullScreenOpen);
    // Eleven frames here, as none has run since Show: again 0.22 seconds against a countdown of
    // 0.2.
    Frames(11);
    EXPECT_TRUE(overlay.Handle(Key(SDLK_RETURN)));
    EXPECT_FALSE(ads->CurrentScreen().fullScreenOpen);
    // The result says whether the overlay used the event. With the ad closed it is false, so the
    // same key goes to the game again.
    EXPECT_FALSE(overlay.Handle(Key(SDLK_RETURN)));
    EXPECT_FALSE(overlay.Modal());
}

} // namespace
