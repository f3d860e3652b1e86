#pragma once
// Shows or hides the on-screen joystick and stores the choice ("keypadVisible", 1 or 0); the player
// ship, when the scene has one, steers by the joystick while it is shown.
#include <string>

#include "platform/Handle.h"
#include "widgets/ToggleButton.h"

class KeypadToggleButton : public ToggleButton {
    NR_COMPONENT(KeypadToggleButton, ToggleButton)
public:
    static constexpr const char* kKeypadVisibleKey = "keypadVisible";
    static constexpr const char* kKeypadObjectName = "KeypadButtons";

    platform::ObjectRef keypadButtons;

    void Awake() override;
    void Start() override;
    void SetIsOn(bool value) override;
    void TurnOnKeypad(bool value);
};
