#pragma once
// Closes its dialog once the rubber bounce is over: its dialog controller hides it without animation
// ("HideWithoutAnimation"), then the dialog object is deactivated.
#include "platform/Handle.h"
#include "widgets/RubberButton.h"

class CloseDialogButton : public RubberButton {
    NR_COMPONENT(CloseDialogButton, RubberButton)
public:
    platform::ObjectRef dialog;

    // Keys press the button as a pointer press would.
    void HandleKeyDownFromNonTouch() override { GenericButton::OnMouseDown(); }
    void DoneZoomOut() override;
};
