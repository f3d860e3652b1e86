/*
 * Drives the simulated ad network frame by frame and checks when its answers and events arrive, in
 * what order and with what content. The fixture owns the engine, the network and a list of event
 * texts. A test creates ads, hooks their events into that list, loads or shows them, then runs
 * frames and compares the list. Calls return before their events are raised, so a test has to run
 * at least one more frame before it looks for an outcome. The tests at the edges cover the event
 * type alone and the reading of settings from a file.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/AdRequest.h"
#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"

using namespace platform;

namespace {

// At 0.02 s a frame, 5 frames make 0.1 s and 50 frames make one second, so the frame counts below
// are delays divided by this step.
constexpr float kFrame = 0.02f;

// Members are destroyed in reverse order, so the network goes before the engine that drives it.
// Ads held as locals of a test body are gone before either of them.
class HouseAdTest : public testing::Test {
protected:
    HouseAdTest() {
        Application::SetUrlLauncher([](const std::string&) { return true; });
        HouseAdSettings s;
        s.latencySeconds = 0.1f; // 5 frames
        // 0.2 s is 10 frames: PressClose is refused before that and accepted from then on.
        s.closeButtonDelaySeconds = 0.2f;
        // With zero here an ad stays open until PressClose; the interstitial test sets 0.3 s to
        // see one close by itself.
        s.autoCloseSeconds = 0;
        // 25 frames. It is longer than the close delay on purpose of the tests: between frame 10
        // and frame 25 a video can be closed without earning its reward.
        s.rewardedSeconds = 0.5f;
        s.rewardType = "carrots";
        s.rewardAmount = 3;
        // Held by pointer so that a test can drop the network and build it again behind another
        // engine system.
        network = std::make_unique<HouseAdNetwork>(s);
    }

    void Frames(int n) { engine.Run(n, kFrame); }
    static AdRequest Request() { return AdRequest::Builder().AddExtra("npa", "1").Build(); }

    Engine engine;
    std::unique_ptr<HouseAdNetwork> network;
    std::vector<std::string> events;
};

// Hooks every event of an ad into the test's event list.
template <class Ad> void Watch(Ad& ad, std::vector<std::string>& events, const std::string& name) {
    // The name is copied into each handler because the argument is a temporary that ends with this
    // call. The list is captured by reference, so it must still exist whenever the ad raises an
    // event.
    ad.OnAdLoaded.Add([&events, name] { events.push_back(name + " loaded"); });
    ad.OnAdFailedToLoad.Add([&events, name](const std::string& m) { events.push_back(name + " failed: " + m); });
    ad.OnAdOpening.Add([&events, name] { events.push_back(name + " opening"); });
    ad.OnAdClosed.Add([&events, name] { events.push_back(name + " closed"); });
    ad.OnAdLeavingApplication.Add([&events, name] { events.push_back(name + " left"); });
}

TEST_F(HouseAdTest, LoadsOfEveryKindAnswerAfterTheirLatencyInALaterFrame) {
    auto banner = network->CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    auto inter = network->CreateInterstitialAd("i");
    auto video = network->RewardedVideo();
    Watch(*banner, events, "banner");
    Watch(*inter, events, "inter");
    Watch(*video, events, "video");

    banner->LoadAd(Request());
    inter->LoadAd(Request());
    video->LoadAd(Request(), "r");
    EXPECT_TRUE(events.empty()) << "nothing may be raised inside the call";
    EXPECT_FALSE(inter->IsLoaded());

    Frames(4); // 0.08 s
    EXPECT_TRUE(events.empty());
    Frames(1); // 0.1 s
    // All three loads fall due in the same frame, and their answers come in the order of the
    // LoadAd calls.
    EXPECT_EQ(events, (std::vector<std::string>{"banner loaded", "inter loaded", "video loaded"}));
    EXPECT_TRUE(inter->IsLoaded());
    EXPECT_TRUE(video->IsLoaded());
}

TEST_F(HouseAdTest, EvenAZeroLatencyAnswerWaitsForTheNextFrame) {
    // Each scripted outcome answers one load. Two are queued because the handler below loads
    // again; without the second, the reload would take the 0.1 s latency from the settings and
    // miss the next frame.
    network->ScriptLoad(AdKind::Interstitial, HouseAdNetwork::Outcome::Filled(0));
    network->ScriptLoad(AdKind::Interstitial, HouseAdNetwork::Outcome::Filled(0));
    auto inter = network->CreateInterstitialAd("i");
    int loads = 0;
    int64_t reloadFrame = 0;
    // Reloading from inside the handler must not be answered in the same delivery.
    inter->OnAdLoaded.Add([&] {
        // The counter limits the reload to the first answer; otherwise each answer would start
        // another load.
        if (++loads == 1) {
            reloadFrame = Time::frameCount();
            inter->LoadAd(Request());
        }
    });
    inter->LoadAd(Request());
    EXPECT_EQ(loads, 0);
    Frames(1);
    EXPECT_EQ(loads, 1);
    Frames(1);
    EXPECT_EQ(loads, 2);
    // The first answer came in frame 1 and the reload was made there, yet its answer waited for
    // frame 2 in spite of its zero latency.
    EXPECT_EQ(reloadFrame, 1);
}

TEST_F(HouseAdTest, ACallFromAnEarlierSystemOfTheSameFrameIsAnsweredInTheNextFrame) {
    // An input system runs its BeginFrame before the network's queue in the same frame.
    struct Input : EngineSystem {
        std::function<void()> onFrame;
        void BeginFrame() override {
            if (onFrame) onFrame();
        }
    } input;
    // Copied before the reset, because the settings belong to the network that is about to be
    // destroyed.
    HouseAdSettings settings = network->Settings();
    network.reset();
    // Systems take their turn in the order they were added. The network is therefore dropped first
    // and rebuilt after the input system, which puts the input's BeginFrame ahead of the
    // network's.
    engine.AddSystem(&input);
    network = std::make_unique<HouseAdNetwork>(settings);
    network->ScriptLoad(AdKind::Interstitial, HouseAdNetwork::Outcome::Filled(0));
    auto inter = network->CreateInterstitialAd("i");
    int64_t loadedIn = 0;
    inter->OnAdLoaded.Add([&] { loadedIn = Time::frameCount(); });
    input.onFrame = [&] {
        if (Time::frameCount() == 3) inter->LoadAd(Request());
    };
    Frames(5);
    // The load is made in frame 3 before the network's turn in that same frame. Even with zero
    // latency it is not answered there but in frame 4.
    EXPECT_EQ(loadedIn, 4);
    // The input system is a local while the engine lives on in the fixture, so it has to be
    // unregistered before it goes out of scope.
    engine.RemoveSystem(&input);
}

TEST_F(HouseAdTest, ScriptedAndSettingFailuresReportTheirMessage) {
    network->ScriptLoad(AdKind::Banner, HouseAdNetwork::Outcome::Failed("Network error", 0));
    auto banner = network->CreateBannerView("b", AdSize::Banner(), AdPosition::Top);
    Watch(*banner, events, "banner");
    banner->LoadAd(Request());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"banner failed: Network error"}));
    // A banner whose load failed takes no place on the screen.
    EXPECT_TRUE(network->CurrentScreen().banners.empty());

    // Unscripted loads follow the settings: no fill at all.
    HouseAdSettings s = network->Settings();
    // A fill of 0 makes the load fail with failureMessage, and zero latency brings that answer in
    // the very next frame.
    s.fill = 0;
    s.failureMessage = "No fill";
    s.latencySeconds = 0;
    // New settings take effect on the running network; the next unscripted load already follows
    // them.
    network->SetSettings(s);
    events.clear();
    auto inter = network->CreateInterstitialAd("i");
    Watch(*inter, events, "inter");
    inter->LoadAd(Request());
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"inter failed: No fill"}));
    EXPECT_FALSE(inter->IsLoaded());
}

TEST_F(HouseAdTest, ASilentLoadIsNeverAnsweredAndALaterLoadStillIs) {
    network->ScriptLoad(AdKind::Interstitial, HouseAdNetwork::Outcome::Silent());
    auto inter = network->CreateInterstitialAd("i");
    Watch(*inter, events, "inter");
    inter->LoadAd(Request());
    // 500 frames are 10 s, a hundred times the configured latency, so a late answer would have
    // shown up by now.
    Frames(500);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(inter->IsLoaded());
    // The silent outcome was used up by the first load, so this one follows the settings and is
    // answered after 5 frames.
    inter->LoadAd(Request());
    Frames(5);
    EXPECT_EQ(events, (std::vector<std::string>{"inter loaded"}));
}

TEST_F(HouseAdTest, AScriptedThrowHitsExactlyTheNextCallOfItsKind) {
    // The ads are created before anything is scripted, so their creation cannot use up a throw
    // meant for a case below.
    auto banner = network->CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    auto inter = network->CreateInterstitialAd("i");
    auto video = network->RewardedVideo();
    struct Case {
        AdCall call;
        std::function<void()> run;
    };
    // The two Destroy cases stand last because the cases before them still call the same banner
    // and interstitial.
    const std::vector<Case> cases = {
        {AdCall::Initialize, [&] { network->Initialize(nullptr); }},
        {AdCall::SetRequestConfiguration, [&] { network->SetRequestConfiguration({MaxAdContentRating::T}); }},
        {AdCall::SetApplicationVolume, [&] { network->SetApplicationVolume(0.5f); }},
        {AdCall::SetApplicationMuted, [&] { network->SetApplicationMuted(true); }},
        {AdCall::CreateBanner, [&] { network->CreateBannerView("b", AdSize::Banner(), 0, 0); }},
        {AdCall::BannerLoad, [&] { banner->LoadAd(Request()); }},
        {AdCall::BannerShow, [&] { banner->Show(); }},
        {AdCall::BannerHide, [&] { banner->Hide(); }},
        {AdCall::BannerHeight, [&] { banner->GetHeightInPixels(); }},
        {AdCall::CreateInterstitial, [&] { network->CreateInterstitialAd("i"); }},
        {AdCall::InterstitialLoad, [&] { inter->LoadAd(Request()); }},
        {AdCall::InterstitialIsLoaded, [&] { inter->IsLoaded(); }},
        {AdCall::InterstitialShow, [&] { inter->Show(); }},
        {AdCall::RewardedVideo, [&] { network->RewardedVideo(); }},
        {AdCall::RewardedLoad, [&] { video->LoadAd(Request(), "r"); }},
        {AdCall::RewardedIsLoaded, [&] { video->IsLoaded(); }},
        {AdCall::RewardedShow, [&] { video->Show(); }},
        {AdCall::InterstitialDestroy, [&] { inter->Destroy(); }},
        {AdCall::BannerDestroy, [&] { banner->Destroy(); }},
    };
    for (const auto& c : cases) {
        // The number of the call is part of the message, so an exception scripted for one kind of
        // call cannot pass for that of another.
        network->ScriptThrow(c.call, "sdk broke " + std::to_string(static_cast<int>(c.call)));
        try {
            c.run();
            ADD_FAILURE() << "call " << static_cast<int>(c.call) << " did not throw";
        } catch (const std::runtime_error& e) {
            // One side is a std::string, so this compares the text and not two pointers.
            EXPECT_EQ(e.what(), "sdk broke " + std::to_string(static_cast<int>(c.call)));
        }
        // The first run used up the scripted throw, so the same call must now go through. For the
        // Destroy cases this second run is the one that completes.
        EXPECT_NO_THROW(c.run()) << "call " << static_cast<int>(c.call) << " threw twice";
    }
}

TEST_F(HouseAdTest, RemovedHandlersStayQuietAndReAddedOnesRunOnce) {
    auto inter = network->CreateInterstitialAd("i");
    int first = 0, second = 0;
    EventToken a = inter->OnAdLoaded.Add([&] { ++first; });
    EventToken b = inter->OnAdLoaded.Add([&] { ++second; });
    // The pattern of the ad code: remove, then add, so a handler is attached exactly once.
    inter->OnAdLoaded.Remove(a);
    // Removing with a token that is already spent has no effect; the second handler must still be
    // attached after it.
    inter->OnAdLoaded.Remove(a);
    // The new handler has its own token, which replaces the spent one.
    a = inter->OnAdLoaded.Add([&] { ++first; });
    inter->OnAdLoaded.Remove(b);
    inter->LoadAd(Request());
    Frames(5);
    // One call, not two: the handler attached first is gone and its replacement ran once.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(inter->OnAdLoaded.Count(), 1u);
}

TEST(EventTest, AHandlerRemovedDuringARaiseIsNotCalledInIt) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared ahead of the first handler, which captures it by reference, and assigned below
    // before the event is raised.
    EventToken second;
    e.Add([&](int v) {
        calls.push_back("first " + std::to_string(v));
        e.Remove(second);
        e.Add([&](int w) { calls.push_back("late " + std::to_string(w)); });
    });
    second = e.Add([&](int v) { calls.push_back("second " + std::to_string(v)); });
    e.Invoke(1);
    // The second handler was removed before its turn, and the one added during the raise has to
    // wait for the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1"}));
    calls.clear();
    e.Invoke(2);
    // The second raise calls the first handler and then the late one added during raise 1. The
    // late handler added during raise 2 waits again, so the list ends with late 2.
    EXPECT_EQ(calls.back(), "late 2");
}

TEST(EventTest, AnEventDestroyedByItsHandlerEndsItsRaiseSafely) {
    auto e = std::make_unique<Event<>>();
    int later = 0;
    // The reset destroys the event while it is still going through its handlers, and with it the
    // handler that is running. Invoke must not touch the event's own members afterwards.
    e->Add([&] { e.reset(); });
    e->Add([&] { ++later; });
    e->Invoke();
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(later, 0) << "the handlers went with their event";
}

TEST_F(HouseAdTest, RewardedVideoRunsItsFlowInOrderAcrossFrames) {
    auto video = network->RewardedVideo();
    Watch(*video, events, "video");
    video->OnAdStarted.Add([&] { events.push_back("video started"); });
    video->OnAdRewarded.Add([&](const Reward& r) { events.push_back("video rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount))); });
    // Asking again returns the same object, so handlers attached through one reference are seen
    // through the other.
    EXPECT_EQ(network->RewardedVideo(), video) << "one object per application";

    video->LoadAd(Request(), "r");
    Frames(5);
    ASSERT_TRUE(video->IsLoaded());
    video->Show();
    EXPECT_EQ(events, (std::vector<std::string>{"video loaded"}));
    EXPECT_FALSE(video->IsLoaded()) << "a load is good for one show";
    auto screen = network->CurrentScreen();
    EXPECT_TRUE(screen.fullScreenOpen);
    EXPECT_EQ(screen.fullScreenKind, AdKind::Rewarded);

    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"video loaded", "video opening", "video started"}));
    // With the frame above this makes 24 frames, or 0.48 s. The video stands at 0.48 / 0.5 = 0.96,
    // which is over the 0.9 checked below, and the reward is still to come.
    Frames(23); // 0.48 s of the 0.5 s video
    EXPECT_EQ(events.size(), 3u);
    EXPECT_GT(network->CurrentScreen().videoProgress, 0.9f);
    // 27 frames are 0.54 s, past the end at 0.5 s, with room for the reward event to be delivered.
    Frames(3);
    EXPECT_EQ(events.back(), "video rewarded carrots 3");
    EXPECT_TRUE(network->CurrentScreen().fullScreenOpen) << "the video waits to be closed";
    EXPECT_TRUE(network->PressClose());
    EXPECT_FALSE(network->CurrentScreen().fullScreenOpen);
    EXPECT_EQ(events.back(), "video rewarded carrots 3") << "closed comes in a later frame";
    Frames(1);
    EXPECT_EQ(events.back(), "video closed");
}

TEST_F(HouseAdTest, ARewardedVideoClosedEarlyGivesNoReward) {
    auto video = network->RewardedVideo();
    int rewarded = 0, closed = 0;
    video->OnAdRewarded.Add([&](const Reward&) { ++rewarded; });
    video->OnAdClosed.Add([&] { ++closed; });
    video->LoadAd(Request(), "r");
    Frames(5);
    video->Show();
    EXPECT_FALSE(network->PressClose()) << "the close button waits for its countdown";
    Frames(10); // 0.2 s
    EXPECT_TRUE(network->CurrentScreen().closeButton);
    // Ten frames have passed: the close button is there at 0.2 s while the video would run to 0.5
    // s.
    EXPECT_TRUE(network->PressClose());
    // A full second is twice the length of the video, so a reward that was merely late would be
    // counted too.
    Frames(50);
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 1);
}

TEST_F(HouseAdTest, InterstitialShowsOncePerLoadAndClosesByButtonOrByItself) {
    auto inter = network->CreateInterstitialAd("i");
    Watch(*inter, events, "inter");
    // The ignored call must leave nothing queued, which the frame run after it would bring out.
    inter->Show(); // not loaded: nothing
    Frames(1);
    EXPECT_TRUE(events.empty());

    inter->LoadAd(Request());
    Frames(5);
    inter->Show();
    EXPECT_FALSE(inter->IsLoaded());
    auto screen = network->CurrentScreen();
    EXPECT_TRUE(screen.fullScreenOpen);
    EXPECT_FALSE(screen.closeButton);
    // No frame has run since Show, so the countdown still holds the full delay.
    EXPECT_NEAR(screen.closeCountdown, 0.2f, 1e-4f);
    Frames(1);
    EXPECT_EQ(events.back(), "inter opening");
    EXPECT_FALSE(network->PressClose());
    // Together with the frame above these are 10 frames, exactly the 0.2 s of the close delay.
    Frames(9);
    EXPECT_TRUE(network->PressClose());
    Frames(1);
    EXPECT_EQ(events.back(), "inter closed");

    // With an auto-close the ad goes by itself (headless play).
    HouseAdSettings s = network->Settings();
    s.autoCloseSeconds = 0.3f;
    network->SetSettings(s);
    events.clear();
    inter->LoadAd(Request());
    Frames(5);
    inter->Show();
    // 15 frames are 0.3 s, the auto-close time. The screen is already free here, while the closed
    // event follows in the next frame.
    Frames(15);
    EXPECT_FALSE(network->CurrentScreen().fullScreenOpen);
    Frames(1);
    EXPECT_EQ(events, (std::vector<std::string>{"inter loaded", "inter opening", "inter closed"}));
}

TEST_F(HouseAdTest, DestroyedAdsRaiseNothingMore) {
    auto inter = network->CreateInterstitialAd("i");
    auto banner = network->CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    Watch(*inter, events, "inter");
    Watch(*banner, events, "banner");
    inter->LoadAd(Request());
    banner->LoadAd(Request());
    // Both loads are still waiting for their latency at this point, so this checks that a pending
    // answer is dropped along with its ad.
    inter->Destroy();
    banner.reset(); // dropping the last reference is as good as destroying
    // Twice the latency, enough for both answers to have come.
    Frames(10);
    EXPECT_TRUE(events.empty());
    // The object can still be asked after Destroy and answers that nothing is loaded.
    EXPECT_FALSE(inter->IsLoaded());
}

TEST_F(HouseAdTest, BannerShowHideHeightAndPlace) {
    network->SetScreenSize(1280, 720);
    auto bottom = network->CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    // 720 px at 2 px/dp is 360 dp high: the smart banner is 32 dp.
    EXPECT_FLOAT_EQ(bottom->GetHeightInPixels(), 64.0f);
    bottom->LoadAd(Request());
    EXPECT_TRUE(network->CurrentScreen().banners.empty()) << "nothing to draw before it loads";
    Frames(5);
    auto screen = network->CurrentScreen();
    ASSERT_EQ(screen.banners.size(), 1u);
    // The smart banner spans the whole width and sits at the lower edge: 720 - 64 = 656.
    EXPECT_EQ(screen.banners[0].rect, (HouseAdNetwork::PixelRect{0, 656, 1280, 64}));
    EXPECT_EQ(screen.banners[0].text, network->Settings().bannerText);

    bottom->Hide();
    EXPECT_TRUE(network->CurrentScreen().banners.empty());
    bottom->Show();
    EXPECT_EQ(network->CurrentScreen().banners.size(), 1u);
    bottom->Destroy();
    EXPECT_TRUE(network->CurrentScreen().banners.empty());

    auto top = network->CreateBannerView("b", AdSize::Banner(), AdPosition::Top);
    auto custom = network->CreateBannerView("b", AdSize::Banner(), 0, 0);
    top->LoadAd(Request());
    custom->LoadAd(Request());
    custom->Hide(); // hidden before it loads: stays hidden
    Frames(5);
    screen = network->CurrentScreen();
    ASSERT_EQ(screen.banners.size(), 1u);
    // At 2 px/dp the 640 x 100 px banner is 320 x 50 dp, centred at x = (1280 - 640) / 2 = 320.
    // The size check above also shows that the banner hidden before its load is left out.
    EXPECT_EQ(screen.banners[0].rect, (HouseAdNetwork::PixelRect{320, 0, 640, 100}));
}

TEST_F(HouseAdTest, TappingAnAdLeavesTheApplicationThroughItsUrl) {
    HouseAdSettings s = network->Settings();
    s.clickUrl = "market://details?id=com.novaraider.game";
    network->SetSettings(s);
    auto banner = network->CreateBannerView("b", AdSize::SmartBanner(), AdPosition::Bottom);
    Watch(*banner, events, "banner");
    // There is no loaded banner to hit yet, so the tap is refused.
    EXPECT_FALSE(network->Tap(AdKind::Banner));
    banner->LoadAd(Request());
    Frames(5);
    // Drops the loaded event, leaving just what the tap raises.
    events.clear();
    EXPECT_TRUE(network->Tap(AdKind::Banner));
    EXPECT_TRUE(events.empty());
    Frames(1);
    // One tap queues the three events, and they arrive together in the next frame.
    EXPECT_EQ(events, (std::vector<std::string>{"banner opening", "banner left", "banner closed"}));
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"market://details?id=com.novaraider.game"}));
}

TEST_F(HouseAdTest, NetworkSettingsCallsAreKeptAndRequestsRecorded) {
    bool initDone = false;
    network->Initialize([&] { initDone = true; });
    // The network counts as initialized at once, while the callback waits for a frame like the ad
    // events do.
    EXPECT_FALSE(initDone);
    EXPECT_TRUE(network->IsInitialized());
    network->SetRequestConfiguration({MaxAdContentRating::T});
    network->SetApplicationVolume(1.5f);
    // The volume is limited to 1, so 1.5 is stored as 1.
    EXPECT_FLOAT_EQ(network->ApplicationVolume(), 1.0f);
    network->SetApplicationVolume(0.25f);
    network->SetApplicationMuted(true);
    Frames(1);
    EXPECT_TRUE(initDone);
    EXPECT_EQ(network->Configuration().maxAdContentRating, MaxAdContentRating::T);
    EXPECT_FLOAT_EQ(network->ApplicationVolume(), 0.25f);
    EXPECT_TRUE(network->ApplicationMuted());

    AdRequest r = AdRequest::Builder()
                      .AddTestDevice("SIMULATOR")
                      .AddTestDevice("0123456789ABCDEF0123456789ABCDEF")
                      .AddExtra("npa", "1")
                      .AddExtra("max_ad_content_rating", "T")
                      .AddExtra("npa", "0")
                      .Build();
    // The ad is a temporary that is gone after this statement; the record of its load stays with
    // the network.
    network->CreateInterstitialAd("unit-i")->LoadAd(r);
    ASSERT_EQ(network->Loads().size(), 1u);
    const auto& rec = network->Loads()[0];
    EXPECT_EQ(rec.kind, AdKind::Interstitial);
    EXPECT_EQ(rec.unitId, "unit-i");
    EXPECT_EQ(rec.request.TestDevices(), (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    using KV = std::pair<std::string, std::string>;
    // Adding a key again replaces its value but keeps its place: npa becomes 0 and still comes
    // before the rating.
    EXPECT_EQ(rec.request.Extras(), (std::vector<KV>{{"npa", "0"}, {"max_ad_content_rating", "T"}}));
}

TEST(HouseAdSettingsTest, FileValuesOverrideDefaultsAndBadOnesAreLogged) {
    // The process id keeps test runs at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("nr_ads_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the file is loaded.
    std::ofstream(dir / "ads.json") << R"json({"fill": 0.25, "latencySeconds": "soon", "rewardType": "carrots",
        "clickUrl": "javascript:alert(1)", "autoCloseSeconds": -4, "seed": 7})json";
    LogCapture log;
    HouseAdSettings s = HouseAdSettings::Load(dir / "ads.json");
    EXPECT_FLOAT_EQ(s.fill, 0.25f);
    // A value of the wrong type, or a negative time as in the next check, leaves the default in
    // place and does not spoil the rest of the file.
    EXPECT_FLOAT_EQ(s.latencySeconds, HouseAdSettings{}.latencySeconds);
    EXPECT_FLOAT_EQ(s.autoCloseSeconds, HouseAdSettings{}.autoCloseSeconds);
    EXPECT_EQ(s.rewardType, "carrots");
    EXPECT_EQ(s.clickUrl, "");
    EXPECT_EQ(s.seed, 7u);
    // One message each for the latency, the click URL and the auto-close time.
    EXPECT_EQ(log.Count("HouseAdSettings"), 3);
    // A missing file is no error: the settings keep their defaults, with a fill of 1.
    EXPECT_FLOAT_EQ(HouseAdSettings::Load(dir / "missing.json").fill, 1.0f);
    std::filesystem::remove_all(dir);
}

} // namespace
