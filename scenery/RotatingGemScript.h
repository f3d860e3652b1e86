#pragma once
// Turns its object about z by turnSpeed degrees every frame (not scaled by time).
#include "platform/Component.h"

class RotatingGemScript : public platform::Component {
    NR_COMPONENT(RotatingGemScript, platform::Component)
public:
    float turnSpeed = 10.1f;

    void Update() override;
};
