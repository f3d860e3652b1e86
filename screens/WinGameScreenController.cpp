/*
 * Start resets the shared dialog state, fits the view, sets the bottom bar on the screen's lower
 * edge and hands its buttons to the button controller. From then on Update and HandleButtonClick
 * only wait for a way out, and both leave by loading TitleScene.
 */
#include "screens/WinGameScreenController.h"

#include "dialogs/GenericDialogController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "progress/Util.h"
#include "screens/BoxExtents.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void WinGameScreenController::Reflect(TypeBuilder<WinGameScreenController>&) {}

void WinGameScreenController::Start() {
    // These statics outlive a scene: a dialog left open in the previous one would still count as
    // visible here.
    GenericDialogController::isDialogVisible = false;
    GenericDialogController::currentlyVisibleDialog = {};
    Util::FitAspectRatio(14, 10, nullptr);
    GameObject* bar = Engine::Current().Find("ScrollingPlaneBottomBar");
    if (bar) {
        if (Camera* cam = Camera::main()) {
            Vec3 p = bar->transform().position();
            // The bar's centre goes half its height above the bottom edge: with the edge at -5 and
            // a half height of 1, y becomes -4.
            p.y = cam->ScreenToWorldPoint({0, 0, 0}).y + BoxHalfExtents(bar).y;
            bar->transform().SetPosition(p);
        }
    } else {
        Log::Warning("WinGameScreenController: no ScrollingPlaneBottomBar");
    }
    HideBannerAd();
    ActivateButtonController();
    if (ButtonController* nav = buttonController.Get()) {
        if (bar)
            for (int i = 0; i < bar->transform().childCount(); ++i) nav->AddButtons(&bar->transform().GetChild(i)->gameObject());
        if (activeButton) nav->SetActiveButton(activeButton.Get());
    }
}

void WinGameScreenController::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1) || Input::GetKeyDown(KeyCode::Home) ||
        Input::GetKeyDown(KeyCode::Menu))
        Engine::Current().LoadScene("TitleScene");
}

void WinGameScreenController::HandleButtonClick(GenericButton& button) {
    if (button.gameObject().name == "BackButton") Engine::Current().LoadScene("TitleScene");
}
