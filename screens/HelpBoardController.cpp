#include "screens/HelpBoardController.h"

#include "ads/GDPRDialogController.h"
#include "ads/PolicyLink.h"
#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "screens/SlidingBoard.h"
#include "widgets/GenericButton.h"

using namespace platform;

void HelpBoardController::Reflect(TypeBuilder<HelpBoardController>& b) {
    b.Message<&HelpBoardController::Show>("Show");
    b.Message<&HelpBoardController::Hide>("Hide");
    b.Message<&HelpBoardController::ShowWithoutTween>("ShowWithoutTween");
}

void HelpBoardController::Start() { Hide(); }
void HelpBoardController::Show() { SlidingBoard::SlideIn(gameObject(), 0.5f, "easeInOutBack"); }
void HelpBoardController::Hide() { SlidingBoard::SlideOut(gameObject(), -120, 3.5f, "easeOutElastic"); }
void HelpBoardController::ShowWithoutTween() { SlidingBoard::Place(gameObject()); }

void HelpBoardController::HandleButtonClick(GenericButton& button) {
    const std::string& name = button.gameObject().name;
    if (name == "HomeButton")
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->buttonClickSound);
    if (name.find("GDPR") != std::string::npos) GDPRDialogController::CreateInstance(true);
    if (name.find("Privacy") != std::string::npos) PolicyLink::OpenLink();
}
