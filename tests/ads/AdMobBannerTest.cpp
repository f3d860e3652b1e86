/*
 * Checks when the controller requests a banner, when it shows one and where, by reading the house
 * network's load records and its current screen. Time moves only through Frames and Seconds, at
 * 0.02 s a frame, so each test chooses exactly how far a load or the sixty-second pacing has come.
 */
#include "AdMobFixture.h"

using namespace platform;

TEST_F(AdMobTest, BannerRequestsArePacedAtSixtySecondsUntilOneLoads) {
    // The first request gets no answer, so only the elapsed time can allow a second one.
    network->ScriptLoad(AdKind::Banner, HouseAdNetwork::Outcome::Silent());
    AdMobController::ShowBannerAd();
    AdMobController::ShowBannerAd();
    EXPECT_EQ(LoadsOf(AdKind::Banner), 1u);
    EXPECT_EQ(LastLoad().unitId, "unit-banner");
    Seconds(59);
    AdMobController::ShowTopBannerAd();
    EXPECT_EQ(LoadsOf(AdKind::Banner), 1u);
    // 59 s and 1.1 s make 60.1 s since the first request, just past the limit.
    Seconds(1.1f);
    LogCapture log;
    AdMobController::ShowTopBannerAd();
    EXPECT_EQ(LoadsOf(AdKind::Banner), 2u);
    EXPECT_TRUE(log.Has("AdMobController::ShowTopBannerAd isBannerLoaded=False"));
    EXPECT_TRUE(log.Has("AdMobController::ShowTopBannerAd END"));
    Frames(5);
    ASSERT_EQ(network->CurrentScreen().banners.size(), 1u);
    EXPECT_EQ(network->CurrentScreen().banners[0].rect.y, 0) << "a top banner sits at the top-left corner";
    EXPECT_EQ(network->CurrentScreen().banners[0].rect.x, 0);
}

TEST_F(AdMobTest, ALoadedBannerIsShownWhereverItWasMadeWithoutANewRequest) {
    AdMobController::ShowBannerAd();
    Frames(5);
    ASSERT_TRUE(AdMobController::isBannerLoaded);
    // The place of the bottom banner is kept, to show below that asking for a top banner reuses
    // the loaded one without moving it.
    const auto bottom = network->CurrentScreen().banners.at(0).rect;
    AdMobController::HideBannerAd();
    EXPECT_TRUE(network->CurrentScreen().banners.empty());
    AdMobController::ShowTopBannerAd();
    EXPECT_EQ(LoadsOf(AdKind::Banner), 1u);
    ASSERT_EQ(network->CurrentScreen().banners.size(), 1u);
    EXPECT_EQ(network->CurrentScreen().banners[0].rect, bottom);
}

TEST_F(AdMobTest, ABannerThatLoadsAfterItIsNoLongerWantedStaysHidden) {
    AdMobController::ShowBannerAd();
    // Hidden before any frame has run, so the load is still under way and finishes unwanted.
    AdMobController::HideBannerAd();
    LogCapture log;
    Frames(5);
    EXPECT_TRUE(AdMobController::isBannerLoaded);
    EXPECT_TRUE(network->CurrentScreen().banners.empty());
    EXPECT_TRUE(log.Contains("AdMobController::HandleAdLoaded event received. "));
    // Hiding twice logs the call only.
    log.Clear();
    AdMobController::HideBannerAd();
    // Exactly one line means that the second call logs itself and nothing more.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text, "AdMobController::HideBannerAd  legacy");
}

TEST_F(AdMobTest, AFailedBannerIsLoggedAndNotRetriedBeforeItsTime) {
    network->ScriptLoad(AdKind::Banner, HouseAdNetwork::Outcome::Failed("Network error", 0));
    LogCapture log;
    AdMobController::ShowBannerAd();
    Frames(1);
    EXPECT_TRUE(log.Has("AdMobController::HandleFailedToReceiveAd event received with message: Network error"));
    Seconds(30);
    AdMobController::ShowBannerAd();
    EXPECT_EQ(LoadsOf(AdKind::Banner), 1u);
    // 30 s was too early; with 31 s more the request is over 61 s old. The failure itself does not
    // shorten the wait.
    Seconds(31);
    AdMobController::ShowBannerAd();
    EXPECT_EQ(LoadsOf(AdKind::Banner), 2u);
}

TEST_F(AdMobTest, AnAdaptiveTopBannerFillsTheWidth) {
    // The screen size is set before the banner is made, as its width is expected to come from it.
    network->SetScreenSize(1280, 720);
    AdMobController::USE_ADAPTIVE_BANNER = true;
    AdMobController::ShowTopBannerAd();
    Frames(5);
    ASSERT_EQ(network->CurrentScreen().banners.size(), 1u);
    EXPECT_EQ(network->CurrentScreen().banners[0].rect.width, 1280);
}

// What the title's layout makes room for: a banner showing along the top, and nothing else.
TEST_F(AdMobTest, OnlyAShownTopBannerTakesRoomAtTheTop) {
    EXPECT_EQ(AdMobController::VisibleTopBannerHeight(), 0);
    AdMobController::ShowTopBannerAd();
    EXPECT_EQ(AdMobController::VisibleTopBannerHeight(), 0) << "not loaded yet";
    Frames(5);
    ASSERT_EQ(network->CurrentScreen().banners.size(), 1u);
    EXPECT_EQ(AdMobController::VisibleTopBannerHeight(), static_cast<float>(network->CurrentScreen().banners[0].rect.height));
    EXPECT_GT(AdMobController::VisibleTopBannerHeight(), 0);
    AdMobController::HideBannerAd();
    EXPECT_EQ(AdMobController::VisibleTopBannerHeight(), 0);
    // Without this the loaded top banner would simply be shown again; disposing of it makes the
    // next call request a new one, at the bottom.
    AdMobController::DisposeBannerAd();
    // The new request still has to wait out the sixty seconds since the last.
    Seconds(61);
    AdMobController::ShowBannerAd();
    Frames(5);
    ASSERT_EQ(network->CurrentScreen().banners.size(), 1u);
    EXPECT_EQ(AdMobController::VisibleTopBannerHeight(), 0) << "a bottom banner leaves the top alone";
}
