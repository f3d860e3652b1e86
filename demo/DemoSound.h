#pragma once
// The demo's own sounds follow the game's sound switch when the scene has a sound manager.
#include "audio/SoundFxManager.h"

inline bool DemoSoundsOn() {
    SoundFxManager* sfx = SoundFxManager::GetInstance();
    return !sfx || sfx->IsOn();
}
