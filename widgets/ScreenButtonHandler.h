#pragma once
// The side of a screen, board or dialog that its buttons report to: the handler operations of
// ScreenController (screens/), split off so that buttons, and the consent dialog's handler among the
// ads, need nothing of the screens. The controller decides by the button's object name what to do.
#include "platform/Component.h"

class GenericButton;

class ScreenButtonHandler : public platform::Component {
    NR_COMPONENT(ScreenButtonHandler, platform::Component)
public:
    virtual void HandleButtonPreClick(GenericButton& button);
    virtual void HandleButtonClick(GenericButton& button);
    // True when the controller moved the keyboard focus itself; false lets the navigator use the
    // button's tabbing neighbours.
    virtual bool HandleTabbingLeft(GenericButton& button);
    virtual bool HandleTabbingRight(GenericButton& button);
    virtual bool HandleTabbingUp(GenericButton& button);
    virtual bool HandleTabbingDown(GenericButton& button);
};
