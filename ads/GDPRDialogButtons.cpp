#include "ads/GDPRDialogButtons.h"

#include <string>

#include "ads/GDPRDialogController.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "widgets/GenericButton.h"

using namespace platform;

void GDPRDialogButtons::Reflect(TypeBuilder<GDPRDialogButtons>&) {}

GDPRDialogController* GDPRDialogButtons::Dialog() const { return gameObject().GetComponent<GDPRDialogController>(); }

void GDPRDialogButtons::HandleButtonClick(GenericButton& button) {
    GDPRDialogController* dialog = Dialog();
    if (!dialog) return;
    const std::string& name = button.gameObject().name;
    Log::Info("GDPRDialogButtons::HandleButtonClick ", name);
    if (name == "YesButton") dialog->OnGDPRYes();
    else if (name == "NoButton") dialog->OnGDPRNo();
    else if (name == "AgreeButton") dialog->OnGDPR2Agree();
    else if (name == "BackButton") dialog->OnGDPR2Back();
    else if (name == "LearnMoreButton") dialog->OnLearnMoreButtonClicked();
}

void GDPRDialogButtons::PressByKey(const char* path) {
    Transform* t = transform().Find(path);
    if (!t || !t->gameObject().activeInHierarchy()) return;
    if (auto* b = t->gameObject().GetComponent<GenericButton>()) {
        b->HandleKeyDownFromNonTouch(); // its look and sound
        HandleButtonClick(*b);
    }
}

void GDPRDialogButtons::Update() {
    if (!GDPRDialogController::isVisible) return;
    GDPRDialogController* dialog = Dialog();
    if (!dialog) return;
    GDPRDialog* page2 = dialog->gdprDialog2.Get();
    const bool second = page2 && page2->IsShown();
    if (Input::GetButtonDown("Submit")) PressByKey(second ? "GDPRDialog2/AgreeButton" : "GDPRDialog1/YesButton");
    else if (Input::GetButtonDown("Cancel")) PressByKey(second ? "GDPRDialog2/BackButton" : "GDPRDialog1/NoButton");
}
