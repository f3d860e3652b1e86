#pragma once
// Small value types of the ad network's surface: content ratings, the request configuration,
// banner sizes and positions, the reward of a rewarded video, and the kinds of ad and of call
// (for scripting the stand-in).
#include <string>

namespace platform {

// Highest content rating an ad may carry, in increasing order.
enum class MaxAdContentRating { G, PG, T, MA, Unspecified };

struct RequestConfiguration {
    MaxAdContentRating maxAdContentRating = MaxAdContentRating::Unspecified;
};

// Banner sizes in density-independent points; the network turns them into pixels.
struct AdSize {
    enum class Kind { Banner, SmartBanner, AnchoredAdaptive };
    Kind kind = Kind::SmartBanner;
    int widthDp = 0; // AnchoredAdaptive only: the width to fill
    static AdSize Banner() { return {Kind::Banner, 320}; }
    static AdSize SmartBanner() { return {Kind::SmartBanner, 0}; }
    static AdSize AnchoredAdaptive(int widthDp) { return {Kind::AnchoredAdaptive, widthDp}; }
};

enum class AdPosition { Top, Bottom, Custom };

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdKind { Banner, Interstitial, Rewarded };

// Every entry point of the network and its ads, so a test can make any one of them throw.
enum class AdCall {
    Initialize,
    SetRequestConfiguration,
    SetApplicationVolume,
    SetApplicationMuted,
    CreateBanner,
    BannerLoad,
    BannerShow,
    BannerHide,
    BannerDestroy,
    BannerHeight,
    CreateInterstitial,
    InterstitialLoad,
    InterstitialIsLoaded,
    InterstitialShow,
    InterstitialDestroy,
    RewardedVideo,
    RewardedLoad,
    RewardedIsLoaded,
    RewardedShow,
};

} // namespace platform
