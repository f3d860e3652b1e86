#pragma once
// A rubber button whose every release counts as a click; its handler does the undoing.
#include "widgets/RubberButton.h"

class UndoButton : public RubberButton {
    NR_COMPONENT(UndoButton, RubberButton)
public:
    bool IsValidClick() override { return true; }
    void DoneZoomOut() override;
};
