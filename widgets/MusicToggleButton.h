#pragma once
// Switches the music; starts from the music manager's stored switch.
#include "widgets/ToggleButton.h"

class MusicToggleButton : public ToggleButton {
    NR_COMPONENT(MusicToggleButton, ToggleButton)
public:
    void Start() override;
    void SetIsOn(bool value) override;
    void TurnOnMusic(bool value);
};
