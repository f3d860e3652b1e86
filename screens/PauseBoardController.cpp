/*
 * Maps the Show, Hide and ShowWithoutTween messages to SlidingBoard calls on its own object, so
 * the motion itself is defined there.
 */
#include "screens/PauseBoardController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "screens/GameScreenController.h"
#include "screens/SlidingBoard.h"

using namespace platform;

void PauseBoardController::Reflect(TypeBuilder<PauseBoardController>& b) {
    b.Message<&PauseBoardController::Show>("Show");
    b.Message<&PauseBoardController::Hide>("Hide");
    b.Message<&PauseBoardController::ShowWithoutTween>("ShowWithoutTween");
}

void PauseBoardController::Awake() { gameScreenController = Engine::Current().FindObjectOfType<GameScreenController>(); }
void PauseBoardController::Show() { SlidingBoard::SlideIn(gameObject(), 0.5f, "easeInOutBack"); }
// The offset is added to the current y, so a board at 0 heads for -220; SlideOut's default also
// deactivates it.
void PauseBoardController::Hide() { SlidingBoard::SlideOut(gameObject(), -220, 3.5f, "easeOutElastic"); }
void PauseBoardController::ShowWithoutTween() { SlidingBoard::Place(gameObject()); }
