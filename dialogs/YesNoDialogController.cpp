/*
 * Asks a yes/no question. Show clears the old answer and sets the text; a button click or Back
 * then stores the new answer in isYes and reports the dialog closed.
 */
#include "dialogs/YesNoDialogController.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/StyledText.h"
#include "widgets/GenericButton.h"

using namespace platform;

void YesNoDialogController::Reflect(TypeBuilder<YesNoDialogController>&) {}

void YesNoDialogController::Update() { GenericDialogController::Update(); }

void YesNoDialogController::Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text) {
    GenericDialogController::Show(shouldShow, shouldAdjustPosition);
    // Hiding returns here, so the last answer and the text outlive the close.
    if (!shouldShow) return;
    isYes = false;
    if (StyledText* t = textField.Get()) t->SetText(text);
}

void YesNoDialogController::HandleButtonClick(GenericButton& button) {
    Log::Info("YesNoDialogController::HandleButtonClick ", button.gameObject().name);
    // Set before SendDialogClosed, because the receiver reads it. A button with any other name
    // counts as No.
    isYes = button.gameObject().name == "YesButton";
    SendDialogClosed();
}

// Back is the answer No: the screen is told as by the No button.
void YesNoDialogController::OnBack() {
    Log::Info("YesNoDialogController Back");
    isYes = false;
    if (dialogClosedFunction.targetTag.empty()) Show(false, false); // nobody to answer to: just leave
    else SendDialogClosed();
}
