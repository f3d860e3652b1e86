/*
 * Adds a reason text to the generic dialog. The base Show runs first and the text is set on every
 * call, hiding included; an empty textField skips just the text.
 */
#include "dialogs/CantPlayLevelDialogController.h"

#include "platform/Fields.h"
#include "platform/render/StyledText.h"

void CantPlayLevelDialogController::Reflect(platform::TypeBuilder<CantPlayLevelDialogController>& b) {
    b.Message<&CantPlayLevelDialogController::ShowText>("ShowText");
}

void CantPlayLevelDialogController::Show(bool shouldShow, bool shouldAdjustPosition, const std::string& text) {
    GenericDialogController::Show(shouldShow, shouldAdjustPosition);
    if (platform::StyledText* t = textField.Get()) t->SetText(text);
}
