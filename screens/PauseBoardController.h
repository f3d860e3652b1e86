#pragma once
// A sliding board of the game screen: in over 0.5 s, out by 220 below over 3.5 s, on real time.
#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

class GameScreenController;

class PauseBoardController : public ScreenController {
    NR_COMPONENT(PauseBoardController, ScreenController)
public:
    platform::Ref<GameScreenController> gameScreenController;

    void Awake() override;
    void Start() override {}
    void Show();
    void Hide();
    void ShowWithoutTween();
    void HandleButtonClick(GenericButton&) override {}
};
