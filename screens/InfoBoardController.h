#pragma once
// The info board over the title; its Home button brings the title board back.
#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

class TitleScreenController;

class InfoBoardController : public ScreenController {
    NR_COMPONENT(InfoBoardController, ScreenController)
public:
    platform::Ref<TitleScreenController> parentScreenController;

    void Awake() override;
    void Start() override {}
    void Show();
    void Hide();
    void ShowWithoutTween();
    void HandleButtonClick(GenericButton& button) override;
};
