/*
 * Ties a toggle to a stored preference, the keypad object and the player's steering flag. Every
 * change goes through SetIsOn, which updates the toggle and then applies the value.
 */
#include "widgets/KeypadToggleButton.h"

#include "gameplay/ZARPlayer.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"

using namespace platform;

void KeypadToggleButton::Reflect(TypeBuilder<KeypadToggleButton>&) {}

void KeypadToggleButton::Awake() {
    ToggleButton::Awake();
    keypadButtons = Engine::Current().Find(kKeypadObjectName);
}

void KeypadToggleButton::Start() {
    ToggleButton::Start();
    // Nothing stored counts as off. The virtual call also applies the value to keypad and player
    // and writes it back.
    SetIsOn(Preferences::GetInt(kKeypadVisibleKey, 0) == 1);
}

void KeypadToggleButton::SetIsOn(bool value) {
    ToggleButton::SetIsOn(value);
    TurnOnKeypad(value);
}

void KeypadToggleButton::TurnOnKeypad(bool value) {
    Preferences::SetInt(kKeypadVisibleKey, value ? 1 : 0);
    if (GameObject* keypad = keypadButtons.Get()) keypad->SetActive(value);
    // Looked up at each call, so no reference to the player is held.
    if (auto* player = Engine::Current().FindObjectOfType<ZAR::ZARPlayer>()) player->etcJoystickControls = value;
}
