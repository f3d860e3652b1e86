#pragma once
// One state of a sound toggle: the volume it applies and the sprite the button shows. A plain record
// inside ZARToggleSound.
#include "platform/render/SpriteRef.h"

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct SoundState {
    float soundVolume = 1;
    platform::SpriteRef soundSprite; // optional

    static void Reflect(platform::RecordBuilder<SoundState>& b); // in ZARToggleSound.cpp
};

} // namespace ZAR::Types
