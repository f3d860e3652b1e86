#pragma once
// The win screen: a bottom bar of buttons over a finished game; Back, Escape, pad B, Home or Menu
// return to the title.
#include "screens/base/ScreenController.h"

class WinGameScreenController : public ScreenController {
    NR_COMPONENT(WinGameScreenController, ScreenController)
public:
    void Start() override;
    void Update() override;
    void HandleButtonClick(GenericButton& button) override;
};
