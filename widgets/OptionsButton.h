#pragma once
// The game screen's options button: every release counts as a click; the screen opens the options
// dialog from the click of the button named "OptionsButton".
#include "platform/Handle.h"
#include "widgets/RubberButton.h"

class OptionsButton : public RubberButton {
    NR_COMPONENT(OptionsButton, RubberButton)
public:
    platform::ObjectRef optionsDialog;

    void Awake() override;
    bool IsValidClick() override { return true; }
    void DoneZoomOut() override;
};
