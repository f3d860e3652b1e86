#pragma once
// The demo's row of buttons and what they do: music and sound switches (the toggles act themselves),
// the consent question, a banner at the top or bottom or none, an interstitial and a rewarded video.
// Buttons report here by name; the digit keys 1-8 press the buttons of `keyButtons` in order (so a
// keyboard or a remote's number keys reach them). Nothing answers while the consent dialog is up.
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "widgets/GenericButton.h"
#include "widgets/ScreenButtonHandler.h"

class DemoButtons : public ScreenButtonHandler {
    NR_COMPONENT(DemoButtons, ScreenButtonHandler)
public:
    static constexpr float kAdWaitSeconds = 5.0f; // for a full-screen ad to load before it is shown

    std::vector<platform::Ref<GenericButton>> keyButtons;

    void HandleButtonClick(GenericButton& button) override;
    void Update() override;
    void Act(const std::string& buttonName);

private:
    platform::Sequence ShowInterstitialWhenLoaded();
    platform::Sequence ShowRewardedWhenReady();
};
