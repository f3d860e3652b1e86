/*
 * Static calls from the screens become requests on three ad objects, and the network's events come
 * back to the Handle functions, which set the flags that the next show or create call reads. A
 * request runs Initialize first, so that the consent flag is fresh, then attaches handlers, then
 * loads with the result of createAdRequest. Banner and interstitial objects are replaced on each
 * new request, while the rewarded video object comes from the network and is used again for later
 * loads. Entry points that depend on the shared state begin with JoinRun, which ties that state to
 * the current engine.
 */
#include "ads/AdMobController.h"

#include <exception>
#include <stdexcept>
#include <vector>

#include "ads/JQAdSettings.h"
#include "ads/RewardAdListener.h"
#include "audio/AdVolumeSink.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/AdRequest.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardedVideoAd.h"

using namespace platform;

std::array<std::string, AdMobController::kTestDeviceCount> AdMobController::testDevices;
std::shared_ptr<BannerView> AdMobController::bannerView;
std::shared_ptr<InterstitialAd> AdMobController::interstitial;
std::shared_ptr<RewardedVideoAd> AdMobController::rewardBasedVideo;
// In these three arrays a token's index is the position of its event in the matching Attach
// function, so a new event needs a larger array here, in the header and in ResetRun's view of it.
std::array<EventToken, 5> AdMobController::bannerTokens;
std::array<EventToken, 5> AdMobController::interstitialTokens;
std::array<EventToken, 7> AdMobController::rewardedTokens;

// Lives in the engine the controller was first used with; when that engine goes, so does the run.
struct AdMobController::RunGuard {
    // Copying is deleted because the destructor resets the static state: destroying a temporary
    // copy would wipe the ads in the middle of a run.
    RunGuard() = default;
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
    ~RunGuard() { AdMobController::ResetRun(); }
};

namespace {

// The network's published test units in test mode, else the game's own Android units.
const std::string& UnitId(const std::string& testId, const std::string& androidId) {
    // TEST_MODE is read at each call, so changing it affects the next request and not an ad that
    // is already loaded.
    return AdMobController::TEST_MODE ? testId : androidId;
}

// Turns a missing network into an exception, so callers need no null check but must call it inside
// a try block.
AdNetwork& Network() {
    AdNetwork* network = AdNetwork::Find();
    if (!network) throw std::runtime_error("no ad network");
    return *network;
}

const char* Name(const std::shared_ptr<InterstitialAd>& ad) { return ad ? "InterstitialAd" : ""; }

// Removing the stored token before adding keeps one handler per event. The rewarded video object
// is attached again for each load; without the removal, a second load would make its close event
// notify the listeners twice.
template <class E, class Fn> void Reattach(E& event, EventToken& token, Fn fn) {
    event.Remove(token);
    token = event.Add(std::move(fn));
}

} // namespace

void AdMobController::Reflect(TypeBuilder<AdMobController>&) {}

// Without a current engine this returns early and the statics are used as they are, tied to
// nothing until a later call finds an engine.
void AdMobController::JoinRun() {
    if (!Engine::HasCurrent()) return;
    Engine& engine = Engine::Current();
    // The guard's presence marks the engine as joined, so the settings are copied once per run and
    // later changes to testDevices are not overwritten.
    if (engine.Find<RunGuard>()) return;
    JQAdSettings::EnsureLoaded();
    testDevices = JQAdSettings::testDevices;
    // Added last: if loading the settings throws, no guard exists yet and the next call tries the
    // whole step again.
    engine.FindOrAdd<RunGuard>();
}

// Runs from RunGuard's destructor. The values repeat the initialisers in the class, so a default
// changed there has to be changed here too, or the second run would start differently from the
// first.
void AdMobController::ResetRun() {
    numOfTimesFullscreenIsLoaded = 0;
    hasShownTheCurrentlyLoadedInterstitial = true;
    isRewardVideoLoaded = false;
    isRewardVideoShown = false;
    USE_ADAPTIVE_BANNER = false;
    lastInterstitialTimestamp = 0;
    isInitialized = false;
    lastBannerTimestamp = 0;
    bannerView.reset();
    interstitial.reset();
    isInterstitialOpen = false;
    outputMessage.clear();
    isBannerLoaded = false;
    rewardBasedVideo.reset();
    npa = "1";
    isBannerSetToVisibleByApp = false;
    setChildDirected = false;
    TEST_MODE = false;
    ADD_TEST_DEVICES_IN_NON_TEST_MODE = true;
    CONTENT_RATING = "T";
    MAX_AD_CONTENT_RATING = MaxAdContentRating::T;
    testDevices = {};
    isRewardVideoCompleted = false;
    bannerTokens = {};
    interstitialTokens = {};
    rewardedTokens = {};
}

// ---------------------------------------------------------------- the carrier object

void AdMobController::OnEnable() { Log::Info("Registering for AdMob Events"); }

void AdMobController::OnDisable() { Log::Info("Unregistering for AdMob Events"); }

void AdMobController::Start() {
    JoinRun();
    Log::Info("AdMobController Started");
    Engine::Current().DontDestroyOnLoad(&gameObject());
    try {
        // Fetched early so that IsRewardReady has an object to ask before anything calls
        // Initialize. A failure here is ignored because Initialize fetches it again.
        rewardBasedVideo = Network().RewardedVideo();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- set-up, consent, volume

void AdMobController::Initialize() {
    JoinRun();
    if (!isInitialized) {
        try {
            AdNetwork& network = Network();
            network.SetiOSAppPauseOnBackground(true);
            network.Initialize([] {});
            rewardBasedVideo = network.RewardedVideo();
            // The rating enum is handed over once, in this block, so it has to be set before the
            // first successful Initialize. CONTENT_RATING, by contrast, goes out with each
            // request.
            network.SetRequestConfiguration(RequestConfiguration{MAX_AD_CONTENT_RATING});
            // Set after the last network call, so a step that throws leaves it false and the next
            // Initialize repeats the sequence from the start.
            isInitialized = true;
        } catch (const std::exception& e) {
            Log::Info("AdMobController ERROR in Initialize() ", e.what());
        } catch (...) {
            Log::Info("AdMobController ERROR in Initialize() unknown");
        }
    }
    // Outside the block above, so it also runs when the network is already initialised. With
    // nothing stored the default is "npa", which keeps ads non-personalised until a choice is
    // saved. As requests pass through here first, the stored value replaces one given earlier to
    // SetConsent.
    SetConsent(Preferences::GetString("GDPR_npa", "npa"));
}

void AdMobController::SetConsent(std::string new_consent) {
    JoinRun();
    Log::Info("AdMobController.SetConsent ", new_consent);
    // Exact comparison: "npa" gives "1", while other text, including an empty string, gives "0".
    // The flag is read when a request is built, so ads already loaded keep the consent they were
    // requested with.
    npa = new_consent == "npa" ? "1" : "0";
}

// Runs as a hook of the audio code, so nothing may escape from it. It uses no per-run state and
// therefore does not call JoinRun.
void AdMobController::SetVolume(float volume) {
    try {
        Network().SetApplicationVolume(volume);
    } catch (const std::exception& e) {
        Log::Info("AdMobController SetVolume exception ", e.what());
    } catch (...) {
        Log::Info("AdMobController SetVolume exception unknown");
    }
}

// Stores a plain function pointer, so calling it twice changes nothing.
void AdMobController::ConnectVolume() { AdVolumeSink::hook = &AdMobController::SetVolume; }

void AdMobController::SetChildDirected(bool value) {
    JoinRun();
    setChildDirected = value;
}

int AdMobController::GetAdHeight() { return 0; }

AdRequest AdMobController::createAdRequest() {
    Log::Info("AdMobController::createAdRequest TEST_MODE=", TEST_MODE, " npa = ", npa);
    AdRequest::Builder builder;
    // With the defaults (TEST_MODE false, the other flag true) the listed devices are added but
    // the simulator is not; with both flags false no test device is sent at all.
    if (TEST_MODE || ADD_TEST_DEVICES_IN_NON_TEST_MODE) {
        if (TEST_MODE) builder.AddTestDevice("SIMULATOR");
        for (const std::string& device : testDevices)
            if (!device.empty()) builder.AddTestDevice(device);
    }
    // Personalised ads are requested by leaving the extra out, not by sending "0".
    if (npa == "1") builder.AddExtra("npa", "1");
    builder.AddExtra("max_ad_content_rating", CONTENT_RATING);
    return builder.Build();
}

// ---------------------------------------------------------------- banner

void AdMobController::ShowBannerAd() { ShowBanner(false); }

void AdMobController::ShowTopBannerAd() { ShowBanner(true); }

void AdMobController::ShowBanner(bool top) {
    JoinRun();
    const char* prefix = top ? "AdMobController::ShowTopBannerAd" : "AdMobController::ShowBannerAd";
    try {
        // Set before any request: the load finishes later, and HandleAdLoaded hides the banner if
        // this flag is false at that moment.
        isBannerSetToVisibleByApp = true;
        Log::Info(prefix, " isBannerLoaded=", isBannerLoaded);
        if (isBannerLoaded) {
            ShowBannerView();
        } else {
            // The 0 stamp means no request yet this run.
            if (bannerView && lastBannerTimestamp != 0 && Time::time() - lastBannerTimestamp < 60) return;
            // Reached when there is no view, no earlier request, or at least 60 time units have
            // passed. After a request at 100, a call at 130 returns above (30 < 60) and leaves the
            // pending view alone, while a call at 160 requests a new one. The visible flag stays
            // true either way, so the pending banner appears when it loads.
            lastBannerTimestamp = Time::time();
            RequestBanner(top);
        }
        Log::Info(prefix, " END");
    } catch (...) {
    }
}

void AdMobController::RequestBanner(bool isTopBanner) {
    try {
        Initialize();
        const std::string unitId = UnitId(JQAdSettings::AdMobTestBannerId, JQAdSettings::AdMobAndroidBannerId);
        // The view that was loaded is about to be replaced, so the flag must be false until the
        // new view reports its own load.
        isBannerLoaded = false;
        Log::Info("AdMobController RequestBanner");
        if (bannerView) {
            // Moved into a local so that bannerView is already null if Destroy throws. The next
            // ShowBanner then requests again without waiting for the 60.
            std::shared_ptr<BannerView> old = std::move(bannerView);
            old->Destroy();
        }
        AdNetwork& network = Network();
        std::shared_ptr<BannerView> view;
        if (!isTopBanner) {
            view = network.CreateBannerView(unitId, AdSize::SmartBanner(), AdPosition::Bottom);
        } else {
            const Rect safe = Screen::safeArea();
            // The zero check avoids a division by zero on a screen without a width; the ratio is
            // only logged.
            const float aspect = Screen::width() > 0 ? static_cast<float>(Screen::height()) / Screen::width() : 0;
            Log::Info("AdMobController RequestBanner top: Screen.height=", Screen::height(), " safeArea.height=",
                      safe.height, " safeArea.top=", safe.y + safe.height, " safeArea.bottom=", safe.y,
                      " systemHeight=", Screen::height(), " renderingHeight=", Screen::height(), " aspect=", aspect);
            // The metrics above could move it below a display cut-out; the top edge is used as is.
            const float dpiScale = Screen::dpi() > 0 ? Screen::dpi() / 160.0f : 1.0f;
            // Converts pixels to density-independent units, where 160 dpi is scale 1: 1080 px at
            // 480 dpi gives scale 3 and a width of 360. An unknown dpi of 0 falls back to scale 1.
            // The width matters for the adaptive size alone.
            const int widthDp = static_cast<int>(static_cast<float>(Screen::width()) / dpiScale);
            AdSize size = USE_ADAPTIVE_BANNER ? AdSize::AnchoredAdaptive(widthDp) : AdSize::SmartBanner();
            view = network.CreateBannerView(unitId, size, 0, 0);
        }
        // The statics are set before loading because HandleAdLoaded reaches the view through
        // bannerView, not through an argument.
        bannerView = view;
        bannerIsTop = isTopBanner;
        AttachBannerHandlers(*view);
        view->LoadAd(createAdRequest());
    } catch (...) {
    }
}

float AdMobController::VisibleTopBannerHeight() {
    // isBannerLoaded turns true in HandleAdLoaded, so a top banner that is still loading counts as
    // height 0, as does one that loaded while hidden.
    if (!bannerView || !bannerIsTop || !isBannerLoaded || !isBannerSetToVisibleByApp) return 0;
    try {
        const float h = bannerView->GetHeightInPixels();
        // A negative or NaN height also fails this test and becomes 0, so layouts never shift
        // upwards.
        return h > 0 ? h : 0;
    } catch (...) {
        return 0;
    }
}

// The lambdas capture nothing and call static handlers, so they neither keep the view alive nor
// hold a dangling reference once it is replaced.
void AdMobController::AttachBannerHandlers(BannerView& view) {
    Reattach(view.OnAdLoaded, bannerTokens[0], [] { HandleAdLoaded(); });
    Reattach(view.OnAdFailedToLoad, bannerTokens[1], [](const std::string& m) { HandleAdFailedToLoad(m); });
    Reattach(view.OnAdOpening, bannerTokens[2], [] { HandleAdOpened(); });
    Reattach(view.OnAdClosed, bannerTokens[3], [] { HandleAdClosed(); });
    Reattach(view.OnAdLeavingApplication, bannerTokens[4], [] { HandleAdLeftApplication(); });
}

void AdMobController::HideBannerAd() {
    JoinRun();
    Log::Info("AdMobController::HideBannerAd  legacy");
    // The banner is not wanted already, so a repeated call does nothing, not even initialise the
    // network.
    if (!isBannerSetToVisibleByApp) return;
    try {
        // Cleared before hiding so that a banner still loading is hidden by HandleAdLoaded when it
        // arrives.
        isBannerSetToVisibleByApp = false;
        if (!isInitialized) Initialize();
        HideBannerView();
        Log::Info("AdMobController::HideBannerAd  legacy DONE");
    } catch (...) {
    }
}

void AdMobController::ShowBannerView() {
    if (bannerView) bannerView->Show();
}

// Catches for itself, unlike ShowBannerView, because HandleAdLoaded calls it outside a try block;
// ShowBannerView relies on the one in ShowBanner.
void AdMobController::HideBannerView() {
    try {
        if (bannerView) bannerView->Hide();
    } catch (const std::exception& e) {
        Log::Info("AdMobController::HideBannerView ERROR ", e.what());
    } catch (...) {
        Log::Info("AdMobController::HideBannerView ERROR unknown");
    }
}

void AdMobController::DisposeBannerAd() {
    // Runs while the view still exists, and clears the wish to show it. The timestamp can stay:
    // with bannerView null, the next ShowBanner does not apply the 60 limit.
    HideBannerAd();
    isBannerLoaded = false;
    std::shared_ptr<BannerView> view = std::move(bannerView);
    bannerView.reset();
    try {
        if (view) view->Destroy();
    } catch (...) {
    }
}

void AdMobController::HandleAdLoaded() {
    isBannerLoaded = true;
    // Covers a load that finishes after HideBannerAd was called.
    if (!isBannerSetToVisibleByApp) HideBannerView();
    float height = 0;
    try {
        if (bannerView) height = bannerView->GetHeightInPixels();
    } catch (...) {
    }
    const float scale = Screen::dpi() > 0 ? Screen::dpi() / 160.0f : 1.0f;
    Log::Info("AdMobController::HandleAdLoaded event received. ", "height=", height, " scale=", scale);
}

// The view stays in place and isBannerLoaded stays false, so ShowBanner asks again once 60 has
// passed since the failed request.
void AdMobController::HandleAdFailedToLoad(const std::string& message) {
    Log::Info("AdMobController::HandleFailedToReceiveAd event received with message: ", message);
}

void AdMobController::HandleAdOpened() { Log::Info("AdMobController::HandleAdOpened event received"); }
void AdMobController::HandleAdClosed() { Log::Info("AdMobController::HandleAdClosed event received"); }
void AdMobController::HandleAdLeftApplication() { Log::Info("AdMobController::HandleAdLeftApplication event received"); }

// ---------------------------------------------------------------- interstitial

void AdMobController::CreateFullscreen() {
    JoinRun();
    Log::Info("AdMobController::CreateFullScreen  legacy numOfTimesFullscreenIsLoaded=", numOfTimesFullscreenIsLoaded,
              " hasShownTheCurrentlyLoadedInterstitial=", hasShownTheCurrentlyLoadedInterstitial);
    const float now = Time::time();
    // The count covers a burst of requests, and each request moves the stamp, so it restarts after
    // a pause of more than 180 since the latest one.
    if (now - lastInterstitialTimestamp > 180) {
        Log::Info("Resetting numOfTimesFullscreenIsLoaded to 0");
        numOfTimesFullscreenIsLoaded = 0;
    }
    // A new request destroys the current ad object, which must not happen while that ad is on
    // screen.
    if (isInterstitialOpen) return;
    // Normally a load needs the last ad used up and fewer than five requests in the burst.
    // Requests at 10, 20, 30, 40 and 50 raise the count from 0 to 5, so a call at 60 loads
    // nothing, but one at 231 resets the count (181 > 180) and loads. A zero stamp or a missing ad
    // object bypasses both conditions.
    if ((numOfTimesFullscreenIsLoaded <= 4 && hasShownTheCurrentlyLoadedInterstitial) || lastInterstitialTimestamp == 0 ||
        !interstitial) {
        RequestInterstitial();
        isInterstitialOpen = false;
        // Cleared as soon as the request is made, so that another CreateFullscreen during the load
        // does not replace the pending ad.
        hasShownTheCurrentlyLoadedInterstitial = false;
        lastInterstitialTimestamp = now;
        ++numOfTimesFullscreenIsLoaded;
    }
    Log::Info("AdMobController::CreateFullScreen  legacy DONE");
}

// Swallows failures, so CreateFullscreen still counts and stamps the attempt. If creation failed,
// interstitial is null and the next CreateFullscreen tries again.
void AdMobController::RequestInterstitial() {
    try {
        Initialize();
        if (interstitial) {
            std::shared_ptr<InterstitialAd> old = std::move(interstitial);
            old->Destroy();
        }
        const std::string unitId =
            UnitId(JQAdSettings::AdMobTestInterstitialId, JQAdSettings::AdMobAndroidInterstitialId);
        std::shared_ptr<InterstitialAd> ad = Network().CreateInterstitialAd(unitId);
        interstitial = ad;
        // Attached before LoadAd so that no event of this load can be missed. The local pointer
        // keeps the ad alive through the call even if a handler clears the static one.
        AttachInterstitialHandlers(*ad);
        Log::Info("AdMobController::RequestInterstitial  before calling createAdRequest");
        ad->LoadAd(createAdRequest());
    } catch (...) {
    }
}

void AdMobController::AttachInterstitialHandlers(InterstitialAd& ad) {
    Reattach(ad.OnAdLoaded, interstitialTokens[0], [] { HandleInterstitialLoaded(); });
    Reattach(ad.OnAdFailedToLoad, interstitialTokens[1], [](const std::string& m) { HandleInterstitialFailedToLoad(m); });
    Reattach(ad.OnAdOpening, interstitialTokens[2], [] { HandleInterstitialOpened(); });
    Reattach(ad.OnAdClosed, interstitialTokens[3], [] { HandleInterstitialClosed(); });
    Reattach(ad.OnAdLeavingApplication, interstitialTokens[4], [] { HandleInterstitialLeftApplication(); });
}

void AdMobController::ShowFullscreen() {
    JoinRun();
    try {
        Log::Info("AdMobController ShowFullscreen hasShownTheCurrentlyLoadedInterstitial=",
                  hasShownTheCurrentlyLoadedInterstitial);
        if (hasShownTheCurrentlyLoadedInterstitial) {
            CreateFullscreen();
            return;
        }
        // Set before it is known whether the ad is loaded. If the call comes too early nothing is
        // shown, and HandleInterstitialLoaded sets the flag back to false when the ad arrives, so
        // it can still be shown.
        hasShownTheCurrentlyLoadedInterstitial = true;
        ShowInterstitial();
    } catch (...) {
    }
}

void AdMobController::ShowInterstitial() {
    Log::Info("AdMobController::ShowInterstitial  interstitial=", Name(interstitial));
    bool loaded = false;
    if (interstitial) {
        loaded = interstitial->IsLoaded();
        Log::Info("AdMobController::ShowInterstitial  interstitial.IsLoaded()=", loaded);
    }
    if (interstitial && loaded) {
        // Set here and not on the opened event, which arrives in a later frame: a CreateFullscreen
        // in between must already see the ad as open.
        isInterstitialOpen = true;
        interstitial->Show();
    } else {
        Log::Info("Interstitial is not ready yet.");
    }
}

bool AdMobController::IsFullscreenLoaded() {
    JoinRun();
    try {
        Log::Info("AdMobController::IsFullscreenLoaded interstitial=", Name(interstitial));
        if (!interstitial) return false;
        // Asks the ad itself, since the shown flag turns false at the request, before anything has
        // loaded.
        const bool loaded = interstitial->IsLoaded();
        Log::Info("AdMobController::IsFullscreenLoaded interstitial.IsLoaded()=", loaded);
        return loaded;
    } catch (...) {
        return false;
    }
}

bool AdMobController::IsFullscreenReady() { return IsFullscreenLoaded(); }

bool AdMobController::IsInterstitialOpen() { return isInterstitialOpen; }

void AdMobController::DisposeInterstitial() {
    JoinRun();
    std::shared_ptr<InterstitialAd> ad = std::move(interstitial);
    interstitial.reset();
    try {
        if (ad) ad->Destroy();
    } catch (...) {
    }
    hasShownTheCurrentlyLoadedInterstitial = true;
    // Together with the flag above, this lets the next CreateFullscreen request at once, whatever
    // the count.
    lastInterstitialTimestamp = 0;
}

void AdMobController::HandleInterstitialLoaded() {
    hasShownTheCurrentlyLoadedInterstitial = false;
    Log::Info("AdMobController::HandleInterstitialLoaded event received.");
}

void AdMobController::HandleInterstitialFailedToLoad(const std::string& message) {
    try {
        std::shared_ptr<InterstitialAd> ad = std::move(interstitial);
        // A null interstitial makes the next CreateFullscreen ask again, even when the count is
        // used up.
        interstitial.reset();
        if (ad) ad->Destroy();
        Log::Info("AdMobController::HandleInterstitialFailedToLoad event received with message: ", message);
    } catch (const std::exception& e) {
        Log::Info("AdMobController::HandleInterstitialFailedToLoad EXCEPTION ", e.what());
    } catch (...) {
        Log::Info("AdMobController::HandleInterstitialFailedToLoad EXCEPTION unknown");
    }
}

void AdMobController::HandleInterstitialOpened() { Log::Info("AdMobController::HandleInterstitialOpened event received"); }

void AdMobController::HandleInterstitialClosed() {
    Log::Info("AdMobController::HandleInterstitialClosed event received");
    // No new ad is requested here; that waits for the next CreateFullscreen or ShowFullscreen.
    isInterstitialOpen = false;
}

void AdMobController::HandleInterstitialLeftApplication() {
    Log::Info("AdMobController::HandleInterstitialLeftApplication event received");
}

// ---------------------------------------------------------------- rewarded video

void AdMobController::CreateRewardBasedVideo() {
    JoinRun();
    Log::Info("AdMobController::CreateRewardBasedVideo");
    RequestRewardBasedVideo();
}

void AdMobController::RequestRewardBasedVideo() {
    try {
        Log::Info("AdMobController::RequestRewardBasedVideo");
        Initialize();
        Log::Info("AdMobController::RequestRewardBasedVideo IsRewardReady() = ", IsRewardReady());
        const std::string unitId = UnitId(JQAdSettings::AdMobTestRewardedId, JQAdSettings::AdMobAndroidRewardedId);
        // The game's own unit is checked even in TEST_MODE, so leaving it empty turns off rewarded
        // loads in both modes.
        if (JQAdSettings::AdMobAndroidRewardedId.empty() || !rewardBasedVideo) return;
        Log::Info("AdMobController::RequestRewardBasedVideo STEP1 ");
        Log::Info("AdMobController::RequestRewardBasedVideo STEP2 ");
        // A video that is ready is kept, so calling this repeatedly does not throw away a finished
        // load.
        if (IsRewardReady()) return;
        Log::Info("AdMobController::RequestRewardBasedVideo STEP3 ");
        std::shared_ptr<RewardedVideoAd> video = rewardBasedVideo;
        AttachRewardedHandlers(*video);
        // The unit is passed with the load because the same video object serves each request,
        // whereas the other two formats get theirs on creation.
        video->LoadAd(createAdRequest(), unitId);
    } catch (...) {
    }
}

void AdMobController::AttachRewardedHandlers(RewardedVideoAd& video) {
    Reattach(video.OnAdLoaded, rewardedTokens[0], [] { HandleRewardBasedVideoLoaded(); });
    Reattach(video.OnAdFailedToLoad, rewardedTokens[1], [](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    Reattach(video.OnAdOpening, rewardedTokens[2], [] { HandleRewardBasedVideoOpened(); });
    Reattach(video.OnAdStarted, rewardedTokens[3], [] { HandleRewardBasedVideoStarted(); });
    Reattach(video.OnAdRewarded, rewardedTokens[4], [](const Reward& r) { HandleRewardBasedVideoRewarded(r); });
    Reattach(video.OnAdClosed, rewardedTokens[5], [] { HandleRewardBasedVideoClosed(); });
    Reattach(video.OnAdLeavingApplication, rewardedTokens[6], [] { HandleRewardBasedVideoLeftApplication(); });
}

bool AdMobController::IsRewardReady() {
    JoinRun();
    try {
        if (rewardBasedVideo) {
            const bool loaded = rewardBasedVideo->IsLoaded();
            Log::Info("AdMobController::IsRewardReady() = ", loaded);
            return loaded;
        }
        Log::Info("AdMobController::IsRewardReady() returning false");
        return false;
    } catch (...) {
        return false;
    }
}

void AdMobController::ShowRewardVideo() {
    JoinRun();
    try {
        Log::Info("AdMobController::ShowRewardVideo");
        // A true result also means that rewardBasedVideo is not null, so it can be used directly
        // below.
        if (IsRewardReady()) {
            isRewardVideoShown = true;
            rewardBasedVideo->Show();
        }
    } catch (...) {
    }
}

void AdMobController::DisposeRewardBasedVideo() {
    JoinRun();
    Log::Info("AdMobController::DisposeRewardBasedVideo");
    isRewardVideoShown = true;
}

void AdMobController::DisposeAllAds() {
    DisposeBannerAd();
    DisposeRewardBasedVideo();
    DisposeInterstitial();
}

void AdMobController::HandleRewardBasedVideoLoaded() {
    isRewardVideoLoaded = true;
    isRewardVideoShown = false;
    // Cleared for each new video, so a reward earned on the previous one cannot count when this
    // one closes.
    isRewardVideoCompleted = false;
}

void AdMobController::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log::Info("AdMobController::HandleRewardBasedVideoFailedToLoad event received with message: ", message);
}

void AdMobController::HandleRewardBasedVideoOpened() { isRewardVideoShown = true; }

void AdMobController::HandleRewardBasedVideoStarted() { isRewardVideoShown = true; }

void AdMobController::HandleRewardBasedVideoRewarded(const Reward& reward) {
    // Only records the reward; listeners hear of it when the video closes. The reward event
    // therefore has to come before the close event to count as completed.
    isRewardVideoCompleted = true;
    Log::Info("AdMobController::HandleRewardBasedVideoRewarded event received for ", reward.amount, " ", reward.type);
}

void AdMobController::HandleRewardBasedVideoClosed() {
    Log::Info("AdMobController::HandleRewardBasedVideoClosed event received isRewardVideoCompleted=",
              isRewardVideoCompleted);
    if (isRewardVideoCompleted) {
        NotifyRewardListeners(true);
        isRewardVideoLoaded = false;
    } else {
        NotifyRewardListeners(false);
    }
    // Attaches the handlers again while the network is still raising this event.
    RequestRewardBasedVideo();
}

// Tells each enabled listener about completion, if there was one, and then about the close.
void AdMobController::NotifyRewardListeners(bool completed) {
    if (!Engine::HasCurrent()) return;
    std::vector<Ref<RewardAdListener>> listeners;
    {
        // Raw pointers are used only inside this block, before any callback runs. The handles that
        // outlive it turn null if a listener is destroyed.
        std::vector<RewardAdListener*> found;
        Engine::Current().FindObjectsOfType(found);
        for (RewardAdListener* l : found)
            if (l->enabled()) listeners.emplace_back(l);
    }
    for (const Ref<RewardAdListener>& ref : listeners) {
        RewardAdListener* l = ref.Get();
        if (!l) continue; // an earlier listener destroyed it
        if (completed) l->OnRewardVideoCompleted();
        // Looked up again because the completion callback may have destroyed this very listener.
        if ((l = ref.Get())) l->OnRewardVideoClosed();
    }
}

void AdMobController::HandleRewardBasedVideoLeftApplication() {
    Log::Info("AdMobController::HandleRewardBasedVideoLeftApplication event received");
}

// ---------------------------------------------------------------- log-only handlers

void AdMobController::HandleDidReceiveAd() { Log::Info("AdMobController::HandleDidReceiveAd event received"); }
void AdMobController::HandleReceivedAd() { Log::Info("AdMobController::HandleReceivedAd event received"); }
void AdMobController::HandleFailedToReceiveAd(const std::string& message) {
    Log::Info("AdMobController::HandleFailedToReceiveAd event received with message: ", message);
}
void AdMobController::HandleShowingOverlay() { Log::Info("AdMobController::HandleShowingOverlay event received"); }
void AdMobController::HandleDismissedOverlay() { Log::Info("AdMobController::HandleDismissedOverlay event received"); }
void AdMobController::HandleLeavingApplication() { Log::Info("AdMobController::HandleLeavingApplication event received"); }
void AdMobController::HandleAdClosing() { Log::Info("AdMobController::HandleAdClosing event received"); }
void AdMobController::HandleInterstitialClosing() {
    Log::Info("AdMobController::HandleInterstitialClosing event received");
    // Does the same as HandleInterstitialClosed, so it changes state as well as logging.
    isInterstitialOpen = false;
}
