#pragma once
// A component that receives button reports without being a screen (the policy links). Buttons
// themselves report to their ScreenController; this is the same protocol for other receivers.
#include "platform/Component.h"

class GenericButton;

class IButtonHandler : public platform::Component {
    NR_COMPONENT(IButtonHandler, platform::Component)
public:
    virtual bool HandleButtonDown(GenericButton& button);
    virtual void HandleButtonPreClick(GenericButton& button);
    virtual void HandleButtonClick(GenericButton& button);
    virtual bool HandleTabbingLeft(GenericButton& button);
    virtual bool HandleTabbingRight(GenericButton& button);
    virtual bool HandleTabbingUp(GenericButton& button);
    virtual bool HandleTabbingDown(GenericButton& button);
};
