/*
 * Parks the popup below the screen at start and sends it back there after a tap or a click on its
 * close icon. Both go through Hide, which either jumps or tweens to the same place.
 */
#include "dialogs/PromoPopupController.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/services/Application.h"
#include "platform/tween/Tween.h"
#include "widgets/GenericButton.h"

using namespace platform;

void PromoPopupController::Reflect(TypeBuilder<PromoPopupController>&) {}

void PromoPopupController::Start() {
    Log::Info("PromoPopupController::Start");
    Hide(false);
}

void PromoPopupController::Hide(bool shouldUseTween) {
    Vec3 p = transform().position();
    // Measured from bottomPosition, not from the present height, so hiding twice does not sink it
    // further: a bottom of -5 gives -55 each time.
    p.y = bottomPosition.y - kHiddenBelow;
    if (shouldUseTween) Tween::MoveTo(gameObject(), p, {.time = kHideSeconds, .ease = "easeInOutBounce"});
    else transform().SetPosition(p);
}

void PromoPopupController::OnMouseUp() {
    Log::Info("PromoPopupController::OnMouseUp");
    // The link came from the network: the opener refuses anything but http, https and the store.
    if (!promoURL.empty()) Application::OpenURL(promoURL);
    Hide(true);
}

void PromoPopupController::HandleButtonClick(GenericButton& button) {
    Log::Info("PromoPopupController::HandleButtonClick ", button.gameObject().name);
    if (button.gameObject().name == "PromoCloseIcon") Hide(true);
}
