#pragma once
// Removes its object once removeAfter seconds of game time have passed (never while the game is paused).
#include "platform/Component.h"

class RCGRemoveAfter : public platform::Component {
    NR_COMPONENT(RCGRemoveAfter, platform::Component)
public:
    float removeAfter = 1.0f;

    void Update() override;
};
