#pragma once
// A dialog that asks a question with two buttons, "YesButton" and "NoButton"; isYes holds the answer of
// the last click, which the screen reads when the dialog-closed message reaches it.
#include <string>

#include "dialogs/GenericDialogController.h"

class YesNoDialogController : public GenericDialogController {
    NR_COMPONENT(YesNoDialogController, GenericDialogController)
public:
    bool isYes = false;

    void Update() override;
    using GenericDialogController::Show;
    void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text);
    void HandleButtonClick(GenericButton& button) override;

protected:
    void OnBack() override;
};
