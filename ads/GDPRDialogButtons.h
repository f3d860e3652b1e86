#pragma once
// The consent dialog's buttons report here (their handler on the dialog's root) and the click becomes
// the dialog's action by the button's name: "YesButton", "NoButton", "LearnMoreButton" on the first
// page, "AgreeButton", "BackButton" on the second. Keys, pads and remotes answer too while the dialog
// is on screen: the arrows, the stick and the D-pad move a highlighted focus along the page's buttons
// (Yes or Agree first, so "Submit" alone still answers yes), "Submit" presses the focused one, "Cancel"
// presses No or Back.
#include "platform/Handle.h"
#include "widgets/ScreenButtonHandler.h"

class GDPRDialogController;

class GDPRDialogButtons : public ScreenButtonHandler {
    NR_COMPONENT(GDPRDialogButtons, ScreenButtonHandler)
public:
    static constexpr float kStickThreshold = 0.75f;

    void HandleButtonClick(GenericButton& button) override;
    void Update() override;

private:
    GDPRDialogController* Dialog() const;
    GenericButton* ButtonAt(const char* path) const;
    void PressByKey(const char* path);
    void MoveFocus(bool second, int step);
    void Focus(GenericButton* button, bool second);

    platform::Ref<GenericButton> focused;
    bool focusOnSecondPage = false;
    int lastDirection = 0; // of the stick or D-pad: a move a push, not a move a frame
};
