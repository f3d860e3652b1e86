#pragma once
// While `rotate` is set, turns its object by `speed` (Euler degrees, in its own axes) every frame
// (not scaled by time).
#include "platform/Component.h"
#include "platform/Math.h"

class RotationScript : public platform::Component {
    NR_COMPONENT(RotationScript, platform::Component)
public:
    bool rotate = false;
    platform::Vec3 speed;

    void Update() override;
};
