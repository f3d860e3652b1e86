#pragma once
// The consent dialog's buttons report here (their handler on the dialog's root) and the click becomes
// the dialog's action by the button's name: "YesButton", "NoButton", "LearnMoreButton" on the first
// page, "AgreeButton", "BackButton" on the second. Keys, pads and remotes answer too while the dialog
// is on screen: "Submit" presses Yes or Agree, "Cancel" presses No or Back.
#include "widgets/ScreenButtonHandler.h"

class GDPRDialogController;

class GDPRDialogButtons : public ScreenButtonHandler {
    NR_COMPONENT(GDPRDialogButtons, ScreenButtonHandler)
public:
    void HandleButtonClick(GenericButton& button) override;
    void Update() override;

private:
    GDPRDialogController* Dialog() const;
    void PressByKey(const char* path);
};
