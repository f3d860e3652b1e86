#pragma once
// On a screen flash: scales how bright its renderer may get by the player's flash preference
// (MotionComfort), through the material's tint so the flash's own animation still runs; at 0 the
// renderer is switched off.
#include "platform/Component.h"

namespace ZAR {

class ZARFlashStrength : public platform::Component {
    NR_COMPONENT(ZARFlashStrength, platform::Component)
public:
    void Start() override;
};

} // namespace ZAR
