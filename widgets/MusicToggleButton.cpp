/*
 * Passes each toggle change on to the music manager, when there is one.
 */
#include "widgets/MusicToggleButton.h"

#include "audio/MusicManager.h"
#include "platform/Fields.h"

void MusicToggleButton::Reflect(platform::TypeBuilder<MusicToggleButton>&) {}

void MusicToggleButton::Start() {
    ToggleButton::Start();
    MusicManager* music = MusicManager::GetInstance();
    // Without a manager the toggle keeps its own isOn. The call also hands the state back to the
    // manager through TurnOnMusic.
    SetIsOn(music ? music->IsOn() : isOn);
}

void MusicToggleButton::SetIsOn(bool value) {
    ToggleButton::SetIsOn(value);
    TurnOnMusic(value);
}

void MusicToggleButton::TurnOnMusic(bool value) {
    if (MusicManager* music = MusicManager::GetInstance()) music->TurnOn(value, true);
}
