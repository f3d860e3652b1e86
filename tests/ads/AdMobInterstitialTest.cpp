/*
 * Drives the controller's interstitial calls against a scripted network and checks when a load is
 * requested, shown or held back. The tests count recorded loads, read the network's screen and
 * search the log. Each one steps frames or seconds between calls, because the answer to a load and
 * the pacing of requests both depend on the engine's clock. Most share a fixture, while the clock
 * test builds its own engine to make requests before any frame.
 */
#include "AdMobFixture.h"
#include "ads/InterstitialPreview.h"

using namespace platform;

TEST_F(AdMobTest, OneLoadIsShownOnceAndTheSecondShowAsksForANewOne) {
    AdMobController::CreateFullscreen();
    EXPECT_FALSE(AdMobController::IsFullscreenLoaded()) << "the answer comes in a later frame";
    Frames(5);
    ASSERT_TRUE(AdMobController::IsFullscreenReady());
    AdMobController::ShowFullscreen();
    EXPECT_TRUE(AdMobController::IsInterstitialOpen());
    EXPECT_TRUE(network->CurrentScreen().fullScreenOpen);
    AdMobController::ShowFullscreen(); // pacing allows: a new load, nothing shown
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 1u) << "nothing is requested while the ad is open";

    Seconds(0.2f);
    ASSERT_TRUE(network->PressClose());
    Frames(1);
    EXPECT_FALSE(AdMobController::IsInterstitialOpen());
    // The single load has been used up, so this call turns into a request: the count goes from 1
    // to 2 and nothing opens.
    AdMobController::ShowFullscreen();
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 2u);
    EXPECT_FALSE(network->CurrentScreen().fullScreenOpen);
}

TEST_F(AdMobTest, FiveLoadsFollowEachOtherAndTheSixthWaitsForAQuietSpell) {
    for (int i = 0; i < 5; ++i) {
        AdMobController::CreateFullscreen();
        Frames(5);
        AdMobController::ShowFullscreen();
        Seconds(0.2f);
        network->PressClose();
        Seconds(30);
    }
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 5u);
    LogCapture log;
    AdMobController::CreateFullscreen();
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 5u);
    EXPECT_TRUE(log.Has("AdMobController::CreateFullScreen  legacy numOfTimesFullscreenIsLoaded=5 "
                        "hasShownTheCurrentlyLoadedInterstitial=True"));
    EXPECT_TRUE(log.Has("AdMobController::CreateFullScreen  legacy DONE"));
    // The fifth request is already a little over 30 s old, 0.2 s on screen plus the 30 s wait, so
    // 151 s more brings its age to at least 181.2 s.
    Seconds(151); // more than 180 s since the last request
    log.Clear();
    AdMobController::CreateFullscreen();
    EXPECT_TRUE(log.Has("Resetting numOfTimesFullscreenIsLoaded to 0"));
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 6u);
}

TEST_F(AdMobTest, AnUnshownInterstitialIsKeptAndAMissingOneRequestedWhateverTheCount) {
    AdMobController::CreateFullscreen();
    AdMobController::CreateFullscreen();
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 1u);
    // A failed load leaves no interstitial: the next call requests one.
    network->ScriptLoad(AdKind::Interstitial, HouseAdNetwork::Outcome::Failed("No fill", 0));
    AdMobController::DisposeInterstitial();
    LogCapture log;
    AdMobController::CreateFullscreen();
    Frames(1);
    EXPECT_TRUE(log.Has("AdMobController::HandleInterstitialFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(AdMobController::IsFullscreenLoaded());
    AdMobController::CreateFullscreen();
    // Load 1 was kept, load 2 followed the disposal and failed, and load 3 replaces the failed one
    // after a single frame, with no quiet spell.
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 3u);
}

TEST_F(AdMobTest, ShowingBeforeTheLoadAnswersShowsNothingAndTheNextCallLoadsAfresh) {
    AdMobController::CreateFullscreen();
    LogCapture log;
    // This early attempt is what makes the difference: without it the second CreateFullscreen
    // would keep the pending load and the count would stay at 1.
    AdMobController::ShowFullscreen();
    EXPECT_TRUE(log.Has("Interstitial is not ready yet."));
    EXPECT_FALSE(AdMobController::IsInterstitialOpen());
    AdMobController::CreateFullscreen();
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 2u);
}

TEST_F(AdMobTest, AnInterstitialWhoseCloseNeverComesKeepsTheControllerWaiting) {
    AdMobController::CreateFullscreen();
    Frames(5);
    AdMobController::ShowFullscreen();
    // 200 s is longer than the 180 s quiet spell, so elapsed time alone must not release a
    // controller whose ad still counts as open.
    Seconds(200);
    AdMobController::CreateFullscreen();
    AdMobController::ShowFullscreen();
    EXPECT_TRUE(AdMobController::IsInterstitialOpen());
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 1u);
}

TEST(AdMobClockTest, ARequestAtTheClocksZeroCountsAsNoRequest) {
    const auto dir = std::filesystem::temp_directory_path() / ("nr_admob_zero_" + std::to_string(::getpid()));
    {
        Engine engine; // its clock stands at 0 before the first frame
        engine.Add<PreferenceStore>(dir);
        auto network = std::make_shared<HouseAdNetwork>();
        AdNetwork::AddTo(engine, network);
        AdMobController::CreateFullscreen();
        AdMobController::CreateFullscreen();
        EXPECT_EQ(network->Loads().size(), 2u) << "the stamp 0 means none: the unshown one is replaced";
    }
    // Removed after the inner scope, when the engine and the store that uses this directory have
    // gone.
    std::filesystem::remove_all(dir);
}

TEST_F(AdMobTest, ThePreviewAsksForAnInterstitialAndShowsItOnceLoaded) {
    InterstitialPreview::Add();
    Frames(1);
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 1u);
    EXPECT_FALSE(network->CurrentScreen().fullScreenOpen);
    Frames(6);
    EXPECT_TRUE(network->CurrentScreen().fullScreenOpen);
    EXPECT_TRUE(AdMobController::IsInterstitialOpen());
}
