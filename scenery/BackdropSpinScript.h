#pragma once
// Spins its object about its own up axis at 10 degrees per second of game time, clockwise seen from above.
#include "platform/Component.h"

class BackdropSpinScript : public platform::Component {
    NR_COMPONENT(BackdropSpinScript, platform::Component)
public:
    static constexpr float kDegreesPerSecond = 10;
    void Update() override;
};
