#pragma once
// A look at the house interstitial without a screen that asks for one (the game's --show-interstitial):
// a scene-surviving object that asks the ad controller for an interstitial and shows it once loaded.
#include "platform/Component.h"

class InterstitialPreview : public platform::Component {
    NR_COMPONENT(InterstitialPreview, platform::Component)
public:
    // Adds the object to the current engine.
    static void Add();

    void Start() override;
    void Update() override;

private:
    bool shown = false;
};
