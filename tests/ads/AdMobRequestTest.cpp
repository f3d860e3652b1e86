/*
 * Checks what the controller puts into an ad request and how its static state behaves around
 * initialisation, network exceptions, disposal and the end of an engine. Consent travels from the
 * `GDPR_npa` preference into the request's extras, where `npa` is either "1" or absent. Most tests
 * set a preference or a static switch, call the controller and read back the last load the network
 * recorded. Since an unshown interstitial is kept, a test that needs a second interstitial request
 * disposes of the first one beforehand.
 */
#include <stdexcept>
#include <vector>

#include "AdMobFixture.h"

using namespace platform;
using KV = std::pair<std::string, std::string>;

TEST_F(AdMobTest, RequestsCarryTheStoredConsentTestDevicesAndRatingInOrder) {
    struct Case {
        const char* stored; // nullptr: nothing stored
        bool testMode;
        bool devicesOutsideTestMode;
        std::vector<std::string> devices;
        std::vector<KV> extras;
        const char* unit;
    };
    // With nothing stored the expected request equals the one for `npa`, so a missing choice means
    // non-personalised ads. Outside test mode the second switch alone decides whether the two
    // devices are listed; in test mode they are listed whatever it says, after SIMULATOR. Devices
    // and extras are compared as vectors, so their order counts too.
    const std::vector<Case> cases = {
        {nullptr, false, true, {kDeviceA, kDeviceB}, {{"npa", "1"}, {"max_ad_content_rating", "T"}}, "unit-inter"},
        {"npa", false, false, {}, {{"npa", "1"}, {"max_ad_content_rating", "T"}}, "unit-inter"},
        {"pa", false, true, {kDeviceA, kDeviceB}, {{"max_ad_content_rating", "T"}}, "unit-inter"},
        {"pa", true, false, {"SIMULATOR", kDeviceA, kDeviceB}, {{"max_ad_content_rating", "T"}}, "test-inter"},
        {"PA ", true, true, {"SIMULATOR", kDeviceA, kDeviceB}, {{"max_ad_content_rating", "T"}}, "test-inter"},
    };
    for (const Case& c : cases) {
        if (c.stored) Preferences::SetString("GDPR_npa", c.stored);
        else Preferences::DeleteKey("GDPR_npa");
        AdMobController::TEST_MODE = c.testMode;
        AdMobController::ADD_TEST_DEVICES_IN_NON_TEST_MODE = c.devicesOutsideTestMode;
        // Without this the unshown interstitial of the preceding row would be kept, no load would
        // be made, and LastLoad() would still return the old request.
        AdMobController::DisposeInterstitial();
        AdMobController::CreateFullscreen();
        const auto& load = LastLoad();
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        EXPECT_EQ(load.unitId, c.unit);
        EXPECT_EQ(load.request.TestDevices(), c.devices);
        EXPECT_EQ(load.request.Extras(), c.extras);
    }
}

TEST_F(AdMobTest, TheConsentIsReadAgainBeforeEveryRequest) {
    AdMobController::ShowBannerAd();
    EXPECT_EQ(LastLoad().request.Extra("npa"), "1");
    Preferences::SetString("GDPR_npa", "pa"); // the dialog stores a choice; nobody tells the controller
    AdMobController::CreateFullscreen();
    EXPECT_EQ(LastLoad().request.Extra("npa"), std::nullopt);
    // A consent handed over directly lasts only until the next request reads the store.
    AdMobController::SetConsent("npa");
    AdMobController::DisposeInterstitial();
    AdMobController::CreateFullscreen();
    EXPECT_EQ(LastLoad().request.Extra("npa"), std::nullopt);
}

TEST_F(AdMobTest, InitialisationHappensOnceAndAFailureIsTriedAgainByTheNextRequest) {
    // The scripted exception hits one call: the later ShowBannerAd initialises successfully
    // without the script being changed.
    network->ScriptThrow(AdCall::Initialize, "no play services");
    LogCapture log;
    AdMobController::CreateFullscreen();
    EXPECT_TRUE(log.Has("AdMobController ERROR in Initialize() no play services"));
    EXPECT_FALSE(AdMobController::isInitialized);
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 1u) << "the request goes out all the same";

    AdMobController::ShowBannerAd();
    EXPECT_TRUE(AdMobController::isInitialized);
    EXPECT_TRUE(network->PauseOnBackground());
    EXPECT_EQ(network->Configuration().maxAdContentRating, MaxAdContentRating::T);
    EXPECT_EQ(log.Count("AdMobController.SetConsent npa"), 2) << "the consent is read on every initialisation";
    // Armed as a tripwire: if Initialize() reached the network again, the error would be logged a
    // second time and the count below would be 2.
    network->ScriptThrow(AdCall::Initialize, "must not be called again");
    AdMobController::Initialize();
    EXPECT_EQ(log.Count("ERROR in Initialize()"), 1);
}

TEST_F(AdMobTest, NothingTheNetworkThrowsReachesTheCaller) {
    // Each row pairs a network call that will throw with a controller method that leads to it. For
    // the two readiness queries the lambda also checks the answer, since an exception there has to
    // read as "not ready".
    const std::vector<std::pair<AdCall, std::function<void()>>> cases = {
        {AdCall::CreateBanner, [] { AdMobController::ShowBannerAd(); }},
        {AdCall::BannerLoad, [] { AdMobController::ShowTopBannerAd(); }},
        {AdCall::BannerHide, [] { AdMobController::HideBannerAd(); }},
        {AdCall::BannerDestroy, [] { AdMobController::DisposeBannerAd(); }},
        {AdCall::CreateInterstitial, [] { AdMobController::CreateFullscreen(); }},
        {AdCall::InterstitialIsLoaded, [] { EXPECT_FALSE(AdMobController::IsFullscreenLoaded()); }},
        {AdCall::InterstitialDestroy, [] { AdMobController::DisposeInterstitial(); }},
        {AdCall::RewardedIsLoaded, [] { EXPECT_FALSE(AdMobController::IsRewardReady()); }},
        {AdCall::RewardedVideo, [] { AdMobController::Initialize(); }},
    };
    for (const auto& [call, run] : cases) {
        AdMobController::isBannerSetToVisibleByApp = true;
        // Cleared in every round so that Initialize() does its work again; the RewardedVideo row
        // depends on this, because an initialised controller would return without touching the
        // network.
        AdMobController::isInitialized = false;
        network->ScriptThrow(call, "sdk broke");
        EXPECT_NO_THROW(run()) << static_cast<int>(call);
        Frames(1);
    }
}

TEST_F(AdMobTest, DisposingAllAdsForgetsBannerVideoAndInterstitial) {
    AdMobController::ShowBannerAd();
    AdMobController::CreateFullscreen();
    Frames(5);
    ASSERT_EQ(network->CurrentScreen().banners.size(), 1u);
    ASSERT_TRUE(AdMobController::IsFullscreenLoaded());
    LogCapture log;
    AdMobController::DisposeAllAds();
    // Positions in the log are compared to pin the order: hiding the banner is finished before the
    // video is disposed of.
    EXPECT_LT(log.Find("AdMobController::HideBannerAd  legacy DONE"), log.Find("AdMobController::DisposeRewardBasedVideo"));
    EXPECT_TRUE(network->CurrentScreen().banners.empty());
    EXPECT_FALSE(AdMobController::isBannerLoaded);
    EXPECT_FALSE(AdMobController::IsFullscreenLoaded());
    // The pacing stamp is back at "none": the next call requests at once, with the choice now stored.
    Preferences::SetString("GDPR_npa", "pa");
    AdMobController::CreateFullscreen();
    EXPECT_EQ(LoadsOf(AdKind::Interstitial), 2u);
    EXPECT_EQ(LastLoad().request.Extra("npa"), std::nullopt);
}

TEST(AdMobRunTest, TheStateLastsOneRunAndStartsAfreshWithTheNextEngine) {
    {
        // The engine lives only in this inner scope. The checks after it read the static fields
        // with no engine alive, so they must have been reset by the end of the old one, not by the
        // start of another.
        Engine engine;
        const auto dir = std::filesystem::temp_directory_path() / ("nr_admob_run_" + std::to_string(::getpid()));
        engine.Add<PreferenceStore>(dir);
        AdNetwork::AddTo(engine, std::make_shared<HouseAdNetwork>());
        engine.Run(1, 0.02f);
        AdMobController::TEST_MODE = true;
        AdMobController::ShowBannerAd();
        // 30 frames of 0.02 s give the banner load 0.6 s to be answered.
        engine.Run(30, 0.02f);
        EXPECT_TRUE(AdMobController::isBannerLoaded);
        EXPECT_TRUE(AdMobController::isInitialized);
    }
    EXPECT_FALSE(AdMobController::isBannerLoaded);
    EXPECT_FALSE(AdMobController::isBannerSetToVisibleByApp);
    EXPECT_FALSE(AdMobController::isInitialized);
    EXPECT_FALSE(AdMobController::TEST_MODE);
    // The path is built again because `dir` ended with the inner scope, and the directory can go
    // only once the store no longer uses it.
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / ("nr_admob_run_" + std::to_string(::getpid())));
}
