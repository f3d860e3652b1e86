#pragma once
// Floats its object back and forth by `offset` every `period` game seconds with a tween, and pulses its
// scale by `pulse` (0: none) on the same beat.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class DemoBob : public platform::Component {
    NR_COMPONENT(DemoBob, platform::Component)
public:
    platform::Vec3 offset{0, 0.3f, 0};
    float period = 2;
    float pulse = 0;
    std::string ease = "easeInOutSine";

    void Start() override;
};
