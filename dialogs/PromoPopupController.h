#pragma once
// The cross-promotion popup of the title screen. It waits below the screen; the title slides it up
// once a promotion has arrived. A tap on it opens the link (through the platform's URL rules: http,
// https and the store only) and slides it back down; its close icon only slides it down.
#include <string>

#include "screens/base/ScreenController.h"

class PromoPopupController : public ScreenController {
    NR_COMPONENT(PromoPopupController, ScreenController)
public:
    static constexpr float kHiddenBelow = 50.0f;
    static constexpr float kHideSeconds = 4.2f;

    // Replaces the screen's creation and start: no camera fit, no music, no ads.
    void Awake() override {}
    void Start() override;
    void OnMouseUp() override;

    void SetPromoLink(const std::string& url) { promoURL = url; }
    void SetPromoImage(const PromoImage&) {}
    void Hide(bool shouldUseTween);
    void HandleButtonClick(GenericButton& button) override;
};
