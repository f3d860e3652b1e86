/*
 * Turns button clicks and number keys into consent and ad calls, chosen by the name of the
 * button's object. HandleButtonClick and Update both lead to Act, which calls a controller
 * directly or starts a sequence that waits for an ad. While the consent dialog is visible, both
 * ignore input.
 */
#include "demo/DemoButtons.h"

#include "ads/AdMobController.h"
#include "ads/GDPRDialogController.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "widgets/ToggleButton.h"

using namespace platform;

void DemoButtons::Reflect(TypeBuilder<DemoButtons>& b) { b.Field<&DemoButtons::keyButtons>(); }

void DemoButtons::HandleButtonClick(GenericButton& button) {
    if (GDPRDialogController::isVisible) return;
    Act(button.gameObject().name);
}

void DemoButtons::Act(const std::string& name) {
    Log::Info("DemoButtons: ", name);
    if (name == "ConsentButton") GDPRDialogController::CreateInstance(true);
    else if (name == "BannerTopButton") AdMobController::ShowTopBannerAd();
    else if (name == "BannerBottomButton") AdMobController::ShowBannerAd();
    else if (name == "HideBannerButton") AdMobController::HideBannerAd();
    else if (name == "InterstitialButton") StartSequence(ShowInterstitialWhenLoaded());
    else if (name == "RewardedButton") StartSequence(ShowRewardedWhenReady());
}

void DemoButtons::Update() {
    if (GDPRDialogController::isVisible) return;
    // Key 1 stands for entry 0 and key 9 for entry 8, on the main row or the keypad; later entries
    // have no key.
    for (size_t i = 0; i < keyButtons.size() && i < 9; ++i) {
        const int k = static_cast<int>(i) + 1;
        if (!Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + k)) &&
            !Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad0) + k)))
            continue;
        GenericButton* b = keyButtons[i].Get();
        if (!b) continue;
        b->HandleKeyDownFromNonTouch(); // its look, sound and, for a toggle, the switch
        // A rubber button's key activation reports no click; a toggle's does, and has acted by now.
        if (!dynamic_cast<ToggleButton*>(b)) Act(b->gameObject().name);
    }
}

// Requests an ad only if none is loaded, then looks again every 0.1 real seconds until one is
// there or the wait limit is reached. The show call follows in either case.
Sequence DemoButtons::ShowInterstitialWhenLoaded() {
    if (!AdMobController::IsFullscreenLoaded()) AdMobController::CreateFullscreen();
    for (float waited = 0; !AdMobController::IsFullscreenLoaded() && waited < kAdWaitSeconds; waited += 0.1f)
        co_await WaitRealSeconds(0.1f);
    AdMobController::ShowFullscreen();
}

Sequence DemoButtons::ShowRewardedWhenReady() {
    if (!AdMobController::IsRewardReady()) AdMobController::CreateRewardBasedVideo();
    // Waiting in a sequence lets frames go on, so buttons and keys still respond meanwhile.
    for (float waited = 0; !AdMobController::IsRewardReady() && waited < kAdWaitSeconds; waited += 0.1f)
        co_await WaitRealSeconds(0.1f);
    AdMobController::ShowRewardVideo();
}
