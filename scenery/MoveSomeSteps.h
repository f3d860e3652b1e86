#pragma once
// Moves its object back and forth: `speed` every physics step, turning round after every numOfSteps
// steps.
#include "platform/Component.h"
#include "platform/Math.h"

class MoveSomeSteps : public platform::Component {
    NR_COMPONENT(MoveSomeSteps, platform::Component)
public:
    platform::Vec3 speed;
    int numOfSteps = 10;
    int currentStepNumber = 0;

    void FixedUpdate() override;
};
