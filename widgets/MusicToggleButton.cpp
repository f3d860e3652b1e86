#include "widgets/MusicToggleButton.h"

#include "audio/MusicManager.h"
#include "platform/Fields.h"

void MusicToggleButton::Reflect(platform::TypeBuilder<MusicToggleButton>&) {}

void MusicToggleButton::Start() {
    ToggleButton::Start();
    MusicManager* music = MusicManager::GetInstance();
    ToggleButton::SetIsOn(music ? music->IsOn() : MusicManager::mIsOn);
}

void MusicToggleButton::SetIsOn(bool value) {
    ToggleButton::SetIsOn(value);
    if (MusicManager* music = MusicManager::GetInstance())
        if (music->IsOn() != value) music->TurnOn(value, true);
}
