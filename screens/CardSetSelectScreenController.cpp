/*
 * Leaves the layout and the back controls to static functions of LevelSelectScreenController; its
 * own part is the random-order setting, which Start reads from Preferences into LevelManager and
 * then shows on the toggle.
 */
#include "screens/CardSetSelectScreenController.h"

#include "dialogs/GenericDialogController.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Transform.h"
#include "progress/LevelManager.h"
#include "screens/LevelSelectScreenController.h"
#include "widgets/ToggleButton.h"

using namespace platform;

void CardSetSelectScreenController::Reflect(TypeBuilder<CardSetSelectScreenController>& b) {
    b.Field<&CardSetSelectScreenController::cantPlayLevelDialog>();
}

void CardSetSelectScreenController::Start() {
    // The dialog state is static and outlives a scene, so one left open on the previous screen
    // must not count as visible here.
    GenericDialogController::isDialogVisible = false;
    GenericDialogController::currentlyVisibleDialog = nullptr;
    // A key never stored means on; otherwise 1 is on and any other value is off.
    LevelManager::shouldDoRandomAlgorithm = !Preferences::HasKey(kRandomKey) || Preferences::GetInt(kRandomKey, 1) == 1;
    Log::Info("LevelManager shouldDoRandomAlgorithm=", LevelManager::shouldDoRandomAlgorithm ? "True" : "False");
    GameObject* plane = LevelSelectScreenController::LayOut(
        *this, {"ScrollingPlaneBottomBar", "ScrollingPlaneTopBar", "ScrollingPlane"}, numberOfTimesThisScreenHasBeenVisited,
        cantPlayLevelDialog);
    // A null plane and a plane without the child both end in the warning below.
    if (Transform* t = plane ? plane->transform().Find("RandomToggle") : nullptr) {
        if (ToggleButton* toggle = t->gameObject().GetComponent<ToggleButton>()) toggle->SetIsOn(LevelManager::shouldDoRandomAlgorithm);
    } else {
        Log::Warning("CardSetSelectScreenController: no RandomToggle on the plane");
    }
}

void CardSetSelectScreenController::Update() { LevelSelectScreenController::HandleBackKeys(); }

void CardSetSelectScreenController::HandleButtonClick(GenericButton& button) {
    LevelSelectScreenController::HandleBackButton(button);
}
