#pragma once
// Removes its object as soon as it is created (for editing aids left in a scene).
#include "platform/Component.h"

class DestroyOnStart : public platform::Component {
    NR_COMPONENT(DestroyOnStart, platform::Component)
public:
    void Awake() override;
};
