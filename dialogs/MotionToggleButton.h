#pragma once
// Turns the camera shake and the screen flashes off, or back to their designed strength, for players
// sensitive to motion; it starts from the stored strengths (on while either is above 0).
#include "widgets/ToggleButton.h"

class MotionToggleButton : public ToggleButton {
    NR_COMPONENT(MotionToggleButton, ToggleButton)
public:
    void Start() override;
    void SetIsOn(bool value) override;
};
