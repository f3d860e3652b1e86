#pragma once
// The one place that talks to the ad network: a banner (top or bottom), a full-screen interstitial and a
// rewarded video. It builds every request (test devices, the non-personalised flag that follows the
// stored consent, the content rating), paces interstitial and banner loads, and sets the ads' volume.
// Everything is static: screens call it without a reference; the component only gives one scene object
// that carries it through scene loads. Every network call is wrapped: nothing the network throws reaches
// the caller. The static state lasts one run: it is back at its initial values once the engine it was
// used with is gone. Main thread only (the network's events arrive there, in a later frame).
#include <array>
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/services/AdTypes.h"
#include "platform/services/Event.h"

namespace platform {
class BannerView;
class InterstitialAd;
class RewardedVideoAd;
class AdRequest;
} // namespace platform

class AdMobController : public platform::Component {
    NR_COMPONENT(AdMobController, platform::Component)
public:
    static constexpr int kTestDeviceCount = 9;

    static inline bool USE_ADAPTIVE_BANNER = false;
    static inline bool isInitialized = false;
    static inline bool isInterstitialOpen = false;
    static inline bool isBannerLoaded = false;
    static inline bool isBannerSetToVisibleByApp = false;
    static inline bool setChildDirected = false;
    static inline bool TEST_MODE = false;
    static inline bool ADD_TEST_DEVICES_IN_NON_TEST_MODE = true;
    static inline std::string CONTENT_RATING = "T";
    static inline platform::MaxAdContentRating MAX_AD_CONTENT_RATING = platform::MaxAdContentRating::T;
    // From the ad settings file ("testDevices"); empty entries are not sent.
    static std::array<std::string, kTestDeviceCount> testDevices;
    static inline bool isRewardVideoCompleted = false;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Initialises the network once; re-reads the stored consent ("GDPR_npa") every time.
    static void Initialize();
    // "npa" asks for non-personalised ads; anything else allows personalised ones.
    static void SetConsent(std::string new_consent);
    // 0..1, passed to the network as the ads' volume; needs no initialisation.
    static void SetVolume(float volume);
    static void SetChildDirected(bool setChildDirected);
    static int GetAdHeight();

    // A bottom (top) banner is wanted: shows the loaded one, wherever it sits, or requests one.
    static void ShowBannerAd();
    static void ShowTopBannerAd();
    static void HideBannerAd();
    // The height in pixels of the banner showing along the top edge, 0 when none shows there: screens
    // that lay themselves out from the top edge start below it.
    static float VisibleTopBannerHeight();
    static void DisposeBannerAd();

    // Loads an interstitial when the pacing allows and one is needed (every screen calls it as it starts).
    static void CreateFullscreen();
    // Shows the loaded interstitial; if it was already shown, asks for a new one and shows nothing.
    static void ShowFullscreen();
    static bool IsFullscreenLoaded();
    static bool IsFullscreenReady();
    static bool IsInterstitialOpen();
    static void DisposeInterstitial();

    static void CreateRewardBasedVideo();
    static bool IsRewardReady();
    static void ShowRewardVideo();
    static void DisposeRewardBasedVideo();

    // Banner, then rewarded video, then interstitial; the consent dialog calls it after a choice.
    static void DisposeAllAds();

    // The network's events.
    static void HandleAdLoaded();
    static void HandleAdFailedToLoad(const std::string& message);
    static void HandleAdOpened();
    static void HandleAdClosed();
    static void HandleAdLeftApplication();
    static void HandleInterstitialLoaded();
    static void HandleInterstitialFailedToLoad(const std::string& message);
    static void HandleInterstitialOpened();
    static void HandleInterstitialClosed();
    static void HandleInterstitialLeftApplication();
    static void HandleRewardBasedVideoLoaded();
    static void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    static void HandleRewardBasedVideoOpened();
    static void HandleRewardBasedVideoStarted();
    static void HandleRewardBasedVideoRewarded(const platform::Reward& reward);
    static void HandleRewardBasedVideoClosed();
    static void HandleRewardBasedVideoLeftApplication();

    // Log only; nothing attaches them.
    static void HandleDidReceiveAd();
    static void HandleReceivedAd();
    static void HandleFailedToReceiveAd(const std::string& message);
    static void HandleShowingOverlay();
    static void HandleDismissedOverlay();
    static void HandleLeavingApplication();
    static void HandleAdClosing();
    static void HandleInterstitialClosing();

    // Routes every change of the sound-effects volume here (call once at start-up).
    static void ConnectVolume();

private:
    struct RunGuard;

    static void RequestBanner(bool isTopBanner);
    static void RequestInterstitial();
    static void RequestRewardBasedVideo();
    static platform::AdRequest createAdRequest();
    static void ShowInterstitial();
    static void ShowBannerView();
    static void HideBannerView();
    static void ShowBanner(bool top);
    static void AttachBannerHandlers(platform::BannerView& view);
    static void AttachInterstitialHandlers(platform::InterstitialAd& ad);
    static void AttachRewardedHandlers(platform::RewardedVideoAd& video);
    static void NotifyRewardListeners(bool completed);
    // Ties the static state to the current engine, so that it starts afresh with the next one.
    static void JoinRun();
    static void ResetRun();

    static inline int numOfTimesFullscreenIsLoaded = 0;
    static inline bool hasShownTheCurrentlyLoadedInterstitial = true;
    static inline bool isRewardVideoLoaded = false;
    static inline bool isRewardVideoShown = false;
    static inline float lastInterstitialTimestamp = 0;
    static inline float lastBannerTimestamp = 0;
    static inline bool bannerIsTop = false;
    static std::shared_ptr<platform::BannerView> bannerView;
    static std::shared_ptr<platform::InterstitialAd> interstitial;
    static inline std::string outputMessage;
    static std::shared_ptr<platform::RewardedVideoAd> rewardBasedVideo;
    static inline std::string npa = "1";

    static std::array<platform::EventToken, 5> bannerTokens;
    static std::array<platform::EventToken, 5> interstitialTokens;
    static std::array<platform::EventToken, 7> rewardedTokens;
};
