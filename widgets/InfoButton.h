#pragma once
// A rubber button that lights up instead of bouncing and reports its click once lit, 0.25 s after a
// valid release. It leaves both layers on: the screen it opens covers it.
#include "widgets/RubberButton.h"

class InfoButton : public RubberButton {
    NR_COMPONENT(InfoButton, RubberButton)
public:
    static constexpr float kLitSeconds = 0.15f;

    void OnMouseDown() override;
    void ZoomIn() override;
    void ZoomOut() override {}
    void DoneZoomOut() override;
};
