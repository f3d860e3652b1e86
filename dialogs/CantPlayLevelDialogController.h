#pragma once
// The dialog a locked level button shows on the world screen, with the reason the button gives. The
// buttons lie below the dialogs and reach it by the named message "ShowText".
#include <string>

#include "dialogs/GenericDialogController.h"

class CantPlayLevelDialogController : public GenericDialogController {
    NR_COMPONENT(CantPlayLevelDialogController, GenericDialogController)
public:
    using GenericDialogController::Show;
    void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text);
    void ShowText(std::string text) { Show(true, false, text); }
};
