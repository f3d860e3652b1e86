/*
 * Keeps an on/off flag and shows it by activating one of two objects. Mouse and key input both end
 * in the virtual SetIsOn, so a derived button can attach its own effect there.
 */
#include "widgets/ToggleButton.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace platform;

void ToggleButton::Reflect(TypeBuilder<ToggleButton>& b) {
    b.Field<&ToggleButton::onState>().Field<&ToggleButton::offState>();
}

void ToggleButton::Awake() {
    // An object already set is kept; the child is only looked up for an empty reference.
    if (!onState)
        if (Transform* t = transform().Find("On")) onState = &t->gameObject();
    if (!offState)
        if (Transform* t = transform().Find("Off")) offState = &t->gameObject();
    GenericButton::Awake();
}

void ToggleButton::Start() {
    Log::Info("ToggleButton::Start");
    GenericButton::Start();
}

void ToggleButton::OnMouseUp() {
    Log::Info("ToggleButton::OnMouseUp");
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseUpFromButton();
    // Called before the flip, so a handler asking IsOn() here still gets the old state.
    if (ScreenButtonHandler* c = Controller()) c->HandleButtonClick(*this);
    mIsClicked = IsValidClick();
    if (mIsClicked) {
        isOn = !isOn;
        SetIsOn(isOn);
    }
    Log::Info("ToggleButton::OnMouseUp mIsClicked=", mIsClicked);
    PlayClickSound();
    HideDownState();
}

void ToggleButton::HandleKeyDownFromNonTouch() {
    // Flipped before the handler is called, unlike in OnMouseUp, so IsOn() already gives the new
    // state there. The state objects follow later, in SetIsOn.
    isOn = !isOn;
    if (PassThroughPlane* plane = ContainerPlane()) plane->MouseUpFromButton();
    if (ScreenButtonHandler* c = Controller()) c->HandleButtonClick(*this);
    SetIsOn(isOn);
    PlayClickSound();
}

void ToggleButton::SetIsOn(bool value) {
    isOn = value;
    if (GameObject* o = onState.Get()) o->SetActive(value);
    if (GameObject* o = offState.Get()) o->SetActive(!value);
}
