/*
 * Slides an info board in and out through SlidingBoard and hands its Home button on to the title
 * screen. Awake looks the title up once and keeps a handle to it, which the click handler uses
 * later.
 */
#include "screens/InfoBoardController.h"

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "screens/SlidingBoard.h"
#include "screens/TitleScreenController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void InfoBoardController::Reflect(TypeBuilder<InfoBoardController>& b) {
    b.Message<&InfoBoardController::Show>("Show");
    b.Message<&InfoBoardController::Hide>("Hide");
    b.Message<&InfoBoardController::ShowWithoutTween>("ShowWithoutTween");
}

void InfoBoardController::Awake() { parentScreenController = Engine::Current().FindObjectOfType<TitleScreenController>(); }
void InfoBoardController::Show() { SlidingBoard::SlideIn(gameObject(), 0.5f, "easeInOutBack"); }
void InfoBoardController::Hide() { SlidingBoard::SlideOut(gameObject(), -220, 3.5f, "easeOutElastic"); }
void InfoBoardController::ShowWithoutTween() { SlidingBoard::Place(gameObject()); }

void InfoBoardController::HandleButtonClick(GenericButton& button) {
    if (button.gameObject().name != "HomeButton") return;
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->buttonClickSound);
    // The handle is empty when Awake found no title screen; the click then only plays its sound,
    // if there is a sound manager.
    if (TitleScreenController* t = parentScreenController.Get()) t->GotoMainMenu();
}
