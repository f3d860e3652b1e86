#pragma once
// Switches the sound effects; starts from the sound manager's stored switch.
#include "widgets/ToggleButton.h"

class SoundToggleButton : public ToggleButton {
    NR_COMPONENT(SoundToggleButton, ToggleButton)
public:
    void Start() override;
    void SetIsOn(bool value) override;
    void TurnOnSound(bool value);
};
