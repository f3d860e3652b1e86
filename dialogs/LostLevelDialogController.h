#pragma once
// The dialog over a lost level: restart it or go back to the title, both through the loading screen.
#include <string>

#include "dialogs/GenericDialogController.h"
#include "platform/Handle.h"

namespace platform {
class StyledText;
}

class LostLevelDialogController : public GenericDialogController {
    NR_COMPONENT(LostLevelDialogController, GenericDialogController)
public:
    platform::Ref<platform::StyledText> textETM;

    void Start() override;
    using GenericDialogController::Show;
    void Show(bool shouldShow, bool shouldAdjustPosition, const std::string& message);
    void SetMessage() {}
    void HandleButtonClick(GenericButton& button) override;
};
