/*
 * Passes the toggle's state on to the sound effects manager through the overridden SetIsOn, which
 * the base class calls on a click.
 */
#include "widgets/SoundToggleButton.h"

#include "audio/SoundFxManager.h"
#include "platform/Fields.h"

void SoundToggleButton::Reflect(platform::TypeBuilder<SoundToggleButton>&) {}

void SoundToggleButton::Start() {
    ToggleButton::Start();
    SoundFxManager* sfx = SoundFxManager::GetInstance();
    // Without a manager the button keeps its own isOn.
    SetIsOn(sfx ? sfx->IsOn() : isOn);
}

void SoundToggleButton::SetIsOn(bool value) {
    ToggleButton::SetIsOn(value);
    TurnOnSound(value);
}

void SoundToggleButton::TurnOnSound(bool value) {
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->TurnOn(value);
}
