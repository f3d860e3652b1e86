#pragma once
// The handler every screen, board and dialog is: buttons report their presses here, and the
// controller decides by the button's object name what to do. Only the handler operations live here;
// the screens add the rest.
#include "platform/Component.h"

class GenericButton;

class ScreenController : public platform::Component {
    NR_COMPONENT(ScreenController, platform::Component)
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
