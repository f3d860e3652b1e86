#pragma once
// Opens the game's outside pages: the privacy policy and the ads policy on the maker's service in the
// in-app browser, and the game's store page (for rating) through the operating system. Does nothing
// for button reports while the consent dialog is on screen.
#include "widgets/IButtonHandler.h"

class PolicyLink : public IButtonHandler {
    NR_COMPONENT(PolicyLink, IButtonHandler)
public:
    static constexpr const char* kPrivacyPath = "/links/policy.html";
    static constexpr const char* kAdsPolicyPath = "/links/ads.html";
    static constexpr const char* kRatedKey = "rate_dialog_player_has_rated";

    void HandleButtonClick(GenericButton& button) override;
    static void OpenLink();
    static void OpenGDPRLink();
    static void OpenRateLink();
    void NonStaticOpenPrivacyPolicyLink();
    void NonStaticOpenGDPRLink();
    void NonStaticOpenPrivacyPolicyLinkOnRateYes();
    void OnGDPRLearnMoreClicked();
};
