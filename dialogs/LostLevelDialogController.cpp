/*
 * Adds an explanation text and two ways out to the generic dialog. Start looks up the text field,
 * the Show with a message lets the base bring up the panel and then fills that field, and a click
 * hands a scene name to LevelLauncher. The base's click handler is not called, so no dialog-closed
 * message goes out from here.
 */
#include "dialogs/LostLevelDialogController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/render/StyledText.h"
#include "widgets/LevelLauncher.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void LostLevelDialogController::Reflect(TypeBuilder<LostLevelDialogController>& b) {
    b.Message<&LostLevelDialogController::SetMessage>("SetMessage");
}

void LostLevelDialogController::Start() {
    GenericDialogController::Start();
    if (Transform* t = transform().Find("ExplanationText"))
        if (StyledText* s = t->gameObject().GetComponent<StyledText>()) textETM = s;
}

void LostLevelDialogController::Show(bool shouldShow, bool shouldAdjustPosition, const std::string& message) {
    GenericDialogController::Show(shouldShow, shouldAdjustPosition);
    if (ButtonController* nav = GetComponent<ButtonController>())
        if (GenericButton* b = activeButton.Get()) nav->SetActiveButton(b);
    if (StyledText* t = textETM.Get()) t->SetText(message);
}

void LostLevelDialogController::HandleButtonClick(GenericButton& button) {
    Log::Info("LostLevelDialogController HandleButtonClick");
    const std::string& name = button.gameObject().name;
    // Restarting means going to the scene that is already current. Other button names do nothing.
    if (name == "RestartButton") LevelLauncher::GoTo(Engine::Current().CurrentSceneName());
    else if (name == "QuitButton") LevelLauncher::GoTo("TitleScene");
}
