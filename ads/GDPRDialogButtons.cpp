/*
 * Turns button clicks and non-touch input into calls on the GDPRDialogController of the same
 * object. Clicks arrive at HandleButtonClick; Update polls keys and axes and ends in the same
 * method, so both routes run the same action. The focus is a button handle plus the page it was
 * set for, and Update seats it anew when the page changes or the button goes inactive.
 */
#include "ads/GDPRDialogButtons.h"

#include <string>

#include "ads/GDPRDialogController.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/input/KeyCode.h"
#include "progress/Util.h"
#include "widgets/GenericButton.h"

using namespace platform;

void GDPRDialogButtons::Reflect(TypeBuilder<GDPRDialogButtons>&) {}

GDPRDialogController* GDPRDialogButtons::Dialog() const { return gameObject().GetComponent<GDPRDialogController>(); }

// The object's name picks the action, so renaming a button in the template cuts it off; an unknown
// name is logged and ignored.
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

namespace {
// Array order is focus order. Index 0 takes the first focus and index 1 is what "Cancel" presses;
// the counts 3 and 2 in MoveFocus must match these lengths.
const char* const kFirstPage[] = {"GDPRDialog1/YesButton", "GDPRDialog1/NoButton", "GDPRDialog1/LearnMoreButton"};
const char* const kSecondPage[] = {"GDPRDialog2/AgreeButton", "GDPRDialog2/BackButton"};
} // namespace

GenericButton* GDPRDialogButtons::ButtonAt(const char* path) const {
    Transform* t = const_cast<GDPRDialogButtons*>(this)->transform().Find(path);
    // An inactive button counts as absent, so the focus cannot land on it and a key cannot press
    // it.
    if (!t || !t->gameObject().activeInHierarchy()) return nullptr;
    return t->gameObject().GetComponent<GenericButton>();
}

void GDPRDialogButtons::PressByKey(const char* path) {
    if (auto* b = ButtonAt(path)) {
        b->HandleKeyDownFromNonTouch(); // its look and sound
        HandleButtonClick(*b);
    }
}

void GDPRDialogButtons::Focus(GenericButton* button, bool second) {
    if (GenericButton* old = focused.Get(); old && old != button) old->Unhighlight();
    focused = button;
    focusOnSecondPage = second;
    if (button) button->Highlight();
}

void GDPRDialogButtons::MoveFocus(bool second, int step) {
    const char* const* paths = second ? kSecondPage : kFirstPage;
    const int count = second ? 2 : 3;
    int at = 0;
    for (int i = 0; i < count; ++i)
        if (ButtonAt(paths[i]) == focused.Get()) at = i;
    // Walks past absent buttons and stops at the ends without wrapping. With the focus on NoButton
    // (1) and step 1 it tries 2; if that is inactive the loop runs out and the focus stays.
    for (int i = at + step; i >= 0 && i < count; i += step) {
        if (GenericButton* b = ButtonAt(paths[i])) {
            Focus(b, second);
            return;
        }
    }
}

void GDPRDialogButtons::Update() {
    if (!GDPRDialogController::isVisible) return;
    GDPRDialogController* dialog = Dialog();
    if (!dialog) return;
    GDPRDialog* page2 = dialog->gdprDialog2.Get();
    const bool second = page2 && page2->IsShown();
    GenericButton* current = focused.Get();
    if (!current || focusOnSecondPage != second || !current->gameObject().activeInHierarchy()) {
        Focus(ButtonAt(second ? kSecondPage[0] : kFirstPage[0]), second);
    }

    const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    int direction = 0;
    // Right and down both mean forward along the page, which is why the vertical axis counts with
    // its sign turned.
    if (h > kStickThreshold || v < -kStickThreshold) direction = 1;
    else if (h < -kStickThreshold || v > kStickThreshold) direction = -1;
    // The arrows drive the axes too: a held or just released arrow is the same push, not a second one.
    int held = 0;
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::DownArrow)) held = 1;
    else if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::UpArrow)) held = -1;
    int step = 0;
    // A key steps on the frame it goes down; the stick steps only when its direction changes. Held
    // right for three frames it gives 1, 0, 0, and must fall back under the threshold before the
    // same way counts again.
    if (Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::DownArrow)) step = 1;
    else if (Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::UpArrow)) step = -1;
    else if (held == 0 && direction != 0 && direction != lastDirection) step = direction;
    if (step != 0) {
        Util::SetTouchDetected(false); // a direction brings the focus back
        MoveFocus(second, step);
    }
    // Storing the arrow's direction makes an axis still fading after the release compare equal, so
    // it adds no second step.
    lastDirection = held != 0 ? held : direction;
    // A player who touches the screen sees no focus, as on every other screen.
    if (GenericButton* f = focused.Get()) {
        if (Util::isTouchDetected) f->Unhighlight();
        else f->Highlight();
    }

    if (Input::GetButtonDown("Submit")) {
        if (GenericButton* b = focused.Get()) {
            b->HandleKeyDownFromNonTouch();
            HandleButtonClick(*b);
        }
    } else if (Input::GetButtonDown("Cancel")) {
        PressByKey(second ? kSecondPage[1] : kFirstPage[1]);
    }
}
