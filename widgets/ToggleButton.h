#pragma once
// An on/off button: the children "On" and "Off" (or the objects set in the scene) show the state.
// Every release reports Click; only a valid one flips the state.
#include "platform/Handle.h"
#include "widgets/GenericButton.h"

class ToggleButton : public GenericButton {
    NR_COMPONENT(ToggleButton, GenericButton)
public:
    platform::ObjectRef onState, offState;

    void Awake() override;
    void Start() override;
    void OnMouseUp() override;
    void HandleKeyDownFromNonTouch() override;
    bool IsOn() const { return isOn; }
    virtual void SetIsOn(bool value);

protected:
    bool isOn = false;
};
