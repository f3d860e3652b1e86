#pragma once
// The slot of a video-ad network. No network sits in it: nothing loads, nothing is loaded, nothing shows;
// the screens ask it first and fall back to AdMobController.
#include "platform/Component.h"

class VideoAdsController : public platform::Component {
    NR_COMPONENT(VideoAdsController, platform::Component)
public:
    static bool IsFullscreenLoaded() { return false; }
    static void LoadFullscreen() {}
    static void ShowFullscreen() {}
    static void ShowBannerAd() {}
    static void ShowTopBannerAd() {}
    static void HideBannerAd() {}
};
