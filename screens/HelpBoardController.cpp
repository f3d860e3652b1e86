/*
 * Shows and hides a sliding board of help pages and answers its buttons. Start first picks the
 * variant of each page that suits the device, then hides the board. Show, Hide and
 * ShowWithoutTween are also registered as messages, and they leave the movement to SlidingBoard.
 */
#include "screens/HelpBoardController.h"

#include "ads/GDPRDialogController.h"
#include "ads/PolicyLink.h"
#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "progress/Util.h"
#include "screens/TitleScreenController.h"
#include "screens/SlidingBoard.h"
#include "widgets/GenericButton.h"

using namespace platform;

void HelpBoardController::Reflect(TypeBuilder<HelpBoardController>& b) {
    b.Message<&HelpBoardController::Show>("Show");
    b.Message<&HelpBoardController::Hide>("Hide");
    b.Message<&HelpBoardController::ShowWithoutTween>("ShowWithoutTween");
}

void HelpBoardController::Start() {
    // The pages tell each device its own controls, as on the help screen.
    const bool tv = Util::isTV();
    Transform& self = transform();
    for (int i = 0; i < self.childCount(); ++i) {
        Transform* page = self.GetChild(i);
        // Children without the "Item" tag keep the state they have in the scene. On a page, "TV"
        // and "NonTV" get opposite states, and a page that lacks one of them is still handled.
        if (page->gameObject().tag() != "Item") continue;
        if (Transform* v = page->Find("TV")) v->gameObject().SetActive(tv);
        if (Transform* v = page->Find("NonTV")) v->gameObject().SetActive(!tv);
    }
    Hide();
}
void HelpBoardController::Show() { SlidingBoard::SlideIn(gameObject(), 0.5f, "easeInOutBack"); }
void HelpBoardController::Hide() { SlidingBoard::SlideOut(gameObject(), -120, 3.5f, "easeOutElastic"); }
void HelpBoardController::ShowWithoutTween() { SlidingBoard::Place(gameObject()); }

void HelpBoardController::HandleButtonClick(GenericButton& button) {
    const std::string& name = button.gameObject().name;
    if (name == "HomeButton") {
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->buttonClickSound);
        // Without this the board, once shown, could not be left but by quitting.
        if (TitleScreenController* t = Engine::Current().FindObjectOfType<TitleScreenController>()) t->GotoMainMenu();
    }
    // These two tests match part of the name and do not exclude each other, so a button whose name
    // holds both words would trigger both actions.
    if (name.find("GDPR") != std::string::npos) GDPRDialogController::CreateInstance(true);
    if (name.find("Privacy") != std::string::npos) PolicyLink::OpenLink();
}
