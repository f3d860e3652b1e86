#pragma once
// The help board over the title: how to play on each device, the consent question again and the
// privacy page. Hidden before its first frame; slides in over 0.5 s, out by 120 below.
#include "screens/base/ScreenController.h"

class HelpBoardController : public ScreenController {
    NR_COMPONENT(HelpBoardController, ScreenController)
public:
    void Awake() override {}
    void Start() override;
    void Show();
    void Hide();
    void ShowWithoutTween();
    void HandleButtonClick(GenericButton& button) override;
};
