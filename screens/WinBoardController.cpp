/*
 * Slides the win board in and out through SlidingBoard and keeps its particles in step, playing on
 * Show and stopped on Hide. Awake looks up the game screen and Start the particle system; either
 * may be missing, so each use checks the reference first. A click on HomeButton asks the game
 * screen for a full-screen ad.
 */
#include "screens/WinBoardController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "progress/Util.h"
#include "screens/GameScreenController.h"
#include "screens/SlidingBoard.h"
#include "widgets/GenericButton.h"

using namespace platform;

void WinBoardController::Reflect(TypeBuilder<WinBoardController>& b) {
    b.Message<&WinBoardController::Show>("Show");
    b.Message<&WinBoardController::Hide>("Hide");
    b.Message<&WinBoardController::ShowWithoutTween>("ShowWithoutTween");
}

void WinBoardController::Awake() { gameScreenController = Engine::Current().FindObjectOfType<GameScreenController>(); }

void WinBoardController::Start() {
    if (GameObject* p = Util::FindInChildren(&gameObject(), "Particle")) particle = p->GetComponent<ParticleSystem>();
    // Keeps particles that are already running quiet until Show plays them.
    if (ParticleSystem* ps = particle.Get()) ps->Stop();
}

void WinBoardController::Show() {
    // Activation comes first, so that the particles and the slide start on an active object.
    gameObject().SetActive(true);
    if (ParticleSystem* ps = particle.Get()) ps->Play();
    SlidingBoard::SlideIn(gameObject(), 0.5f, "easeInOutBack");
}

void WinBoardController::Hide() {
    if (ParticleSystem* ps = particle.Get()) ps->Stop();
    SlidingBoard::SlideOut(gameObject(), -120, 3.5f, "easeOutElastic");
}

void WinBoardController::ShowWithoutTween() { SlidingBoard::Place(gameObject(), false); }

void WinBoardController::HandleButtonClick(GenericButton& button) {
    if (button.gameObject().name != "HomeButton") return;
    // The board may sit in a scene without a game screen.
    if (GameScreenController* g = gameScreenController.Get()) g->ShowInterstitial();
    else Log::Warning("WinBoardController: no game screen for the full-screen ad");
}
