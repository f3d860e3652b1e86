#pragma once
// The win board of the game scene: slides in with its particles playing, out by 120 below.
#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

namespace platform {
class ParticleSystem;
}
class GameScreenController;

class WinBoardController : public ScreenController {
    NR_COMPONENT(WinBoardController, ScreenController)
public:
    platform::Ref<GameScreenController> gameScreenController;
    platform::Ref<platform::ParticleSystem> particle;

    void Awake() override;
    void Start() override;
    void Show();
    void Hide();
    void ShowWithoutTween();
    void HandleButtonClick(GenericButton& button) override;
};
