// The stand-ins' screens drawn over the game and the player's hands on them, on the software renderer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unistd.h>

#include "SoftwareCanvas.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdRequest.h"
#include "platform/services/BannerView.h"
#include "platform/services/GameService.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/LocalGameService.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlOverlays.h"

using namespace platform;

namespace {

// Drives the drawn ads, banners and game service screens through SdlOverlays and checks both their
// pixels and which presses they keep from the game. The engine's frames advance the ad network and
// the game service, whose latency is zero; the close button's one-second countdown is the only
// wait. The canvas is a base class, so its renderer exists before the overlays and outlives them.
// Tests open something, run frames, then press, go back or read a pixel.
class SdlOverlaysTest : public ::testing::Test, protected SoftwareCanvas {
protected:
    static constexpr int kW = 320, kH = 180;
    SdlOverlaysTest() : SoftwareCanvas(kW, kH) {
        HouseAdSettings s;
        s.latencySeconds = 0;
        s.closeButtonDelaySeconds = 1;
        ads = std::make_shared<HouseAdNetwork>(s);
        AdNetwork::AddTo(engine, ads);
        GameServiceSettings g;
        g.latencySeconds = 0;
        // The destructor rebuilds this same path to remove the file, so the two expressions must
        // stay alike.
        service = std::make_shared<LocalGameService>(g, std::filesystem::temp_directory_path() / ("nr_sdl_overlay_scores_" + std::to_string(::getpid()) + ".json"));
        GameService::AddTo(engine, service);
        overlays.SetScreenSize(kW, kH);
    }
    ~SdlOverlaysTest() override {
        std::filesystem::remove(std::filesystem::temp_directory_path() / ("nr_sdl_overlay_scores_" + std::to_string(::getpid()) + ".json"));
    }
    void Frames(int n) { engine.Run(n, 0.02f); }
    // Clears to black first, so any colour read back was drawn by the overlays. The flush makes
    // SDL carry out its batched drawing before the surface is read, and the pitch is in bytes,
    // hence the division by 4 for 32-bit pixels.
    SDL_Color DrawAndRead(int x, int y) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        overlays.Draw(*drawer);
        SDL_RenderFlush(renderer);
        SDL_Color c{};
        SDL_GetRGBA(static_cast<Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x], surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Returns with one frame run since Show, so 0.02 s of the countdown at most has passed. The
    // caller keeps the returned pointer for as long as the test needs the ad.
    std::shared_ptr<InterstitialAd> OpenInterstitial() {
        auto ad = ads->CreateInterstitialAd("unit");
        ad->LoadAd(AdRequest::Builder().Build());
        Frames(2);
        EXPECT_TRUE(ad->IsLoaded());
        ad->Show();
        Frames(1);
        return ad;
    }

    Engine engine;
    std::shared_ptr<HouseAdNetwork> ads;
    std::shared_ptr<LocalGameService> service;
    SdlOverlays overlays;
};

TEST_F(SdlOverlaysTest, TheFullScreenAdTakesTheInputAndClosesOnlyByItsButtonOnceItShows) {
    auto ad = OpenInterstitial();
    ASSERT_TRUE(ads->CurrentScreen().fullScreenOpen);
    EXPECT_TRUE(overlays.Modal());
    FullScreenAdLayout l = FullScreenAdLayout::For(kW, kH);
    SDL_Color panel = DrawAndRead(kW / 2, kH / 2);
    EXPECT_GT(panel.b, panel.r) << "the ad's dark blue panel covers the game";
    EXPECT_GT(panel.a, 0);

    // The centre of the close button, taken from the same layout size as the overlays were given.
    int bx = l.closeButton.x + l.closeButton.width / 2, by = l.closeButton.y + l.closeButton.height / 2;
    EXPECT_TRUE(overlays.Press(bx, by)) << "swallowed while the countdown runs";
    Frames(2);
    EXPECT_TRUE(ads->CurrentScreen().fullScreenOpen);
    EXPECT_TRUE(overlays.Press(5, 5)) << "a press beside the ad does not reach the game either";

    // With the three frames already run since Show this makes 53, or 1.06 s at 0.02 s each.
    Frames(50); // past the one-second countdown
    SDL_Color button = DrawAndRead(bx, by);
    EXPECT_GT(button.r, 150) << "the red close button shows";
    EXPECT_TRUE(overlays.Press(bx, by));
    Frames(2);
    EXPECT_FALSE(ads->CurrentScreen().fullScreenOpen);
    EXPECT_FALSE(overlays.Modal());
    EXPECT_FALSE(overlays.Press(bx, by)) << "with nothing open the game gets its clicks";
}

TEST_F(SdlOverlaysTest, BackClosesTheAdOnlyWhenItsButtonShows) {
    auto ad = OpenInterstitial();
    EXPECT_TRUE(overlays.Back()) << "swallowed";
    Frames(1);
    EXPECT_TRUE(ads->CurrentScreen().fullScreenOpen);
    // 62 frames since Show in all, or 1.24 s, which is past the countdown.
    Frames(60);
    EXPECT_TRUE(overlays.Back());
    Frames(2);
    EXPECT_FALSE(ads->CurrentScreen().fullScreenOpen);
    EXPECT_FALSE(overlays.Back()) << "Escape goes to the game again";
}

TEST_F(SdlOverlaysTest, BannersShowWhereTheNetworkPlacesThemAndTakeTheirTaps) {
    auto banner = ads->CreateBannerView("unit", AdSize::Banner(), AdPosition::Bottom);
    banner->LoadAd(AdRequest::Builder().Build());
    banner->Show();
    Frames(2);
    auto screen = ads->CurrentScreen();
    ASSERT_EQ(screen.banners.size(), 1u);
    auto r = screen.banners[0].rect;
    ASSERT_GT(r.height, 0);
    // Banner rectangles count y from the top, so a bottom banner ends exactly at the screen
    // height.
    EXPECT_EQ(r.y + r.height, kH) << "at the bottom of the screen size we gave";
    // Two pixels in from the left edge; any blue at all tells the banner from the black it was
    // cleared to.
    SDL_Color inside = DrawAndRead(r.x + 2, r.y + r.height / 2);
    EXPECT_GT(inside.b, 0);
    EXPECT_FALSE(overlays.Modal()) << "a banner leaves the game playable";
    // Five pixels above the banner the press falls through to the game, while its middle takes the
    // press.
    EXPECT_FALSE(overlays.Press(r.x + r.width / 2, r.y - 5));
    EXPECT_TRUE(overlays.Press(r.x + r.width / 2, r.y + r.height / 2));
}

TEST_F(SdlOverlaysTest, GameServiceScreensShowUntilClickedOrBack) {
    bool signedIn = false;
    service->Authenticate([&](bool ok) { signedIn = ok; });
    Frames(2);
    ASSERT_TRUE(signedIn);
    service->ShowLeaderboardUI();
    EXPECT_TRUE(overlays.Modal());
    SDL_Color c = DrawAndRead(kW / 2, kH / 2);
    EXPECT_GT(c.b, c.r);
    EXPECT_TRUE(overlays.Press(10, 10));
    // Unlike the ad, this screen is closed at once by the press, with no frame run in between.
    EXPECT_EQ(service->CurrentOverlay().kind, LocalGameService::Overlay::None);
    // The sign-in outlasts the closed leaderboard, so a second screen opens without another
    // Authenticate.
    service->ShowAchievementsUI();
    EXPECT_TRUE(overlays.Back());
    EXPECT_FALSE(overlays.Modal());
}

} // namespace
