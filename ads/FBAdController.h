#pragma once
// The slot of a second interstitial network. No network sits in it: nothing loads, nothing is loaded,
// nothing shows.
#include "platform/Component.h"

class FBAdController : public platform::Component {
    NR_COMPONENT(FBAdController, platform::Component)
public:
    void Awake() override {}
    void OnDestroy() override {}

    static void LoadInterstitial() {}
    static void LoadFullscreen() {}
    static void CreateFullscreen() {}
    static bool IsFullscreenLoaded() { return false; }
    static void ShowFullscreen() {}
    static void HideBannerAd() {}
};
