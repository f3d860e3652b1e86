#pragma once
// Plays one clip of audioList through the sound-effects manager when its object starts (explosions
// and other effects). Lives with its object; acts once.
#include <vector>

#include "platform/Component.h"
#include "platform/PoolAllocator.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZARPlaySound : public platform::Component {
    NR_COMPONENT(ZARPlaySound, platform::Component)
public:
    platform::PoolVector<platform::AudioClipRef> audioList;

    void Start() override;
};

} // namespace ZAR
