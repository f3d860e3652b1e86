/*
 * The step count and the sign of speed together hold the motion's state.
 */
#include "scenery/MoveSomeSteps.h"

#include "platform/Fields.h"
#include "platform/Transform.h"

void MoveSomeSteps::Reflect(platform::TypeBuilder<MoveSomeSteps>& b) {
    b.Field<&MoveSomeSteps::speed>().Field<&MoveSomeSteps::numOfSteps>().Field<&MoveSomeSteps::currentStepNumber>();
}

void MoveSomeSteps::FixedUpdate() {
    // With numOfSteps 10, the 11th call reverses speed and counts as step 1 back.
    if (++currentStepNumber > numOfSteps) {
        currentStepNumber = 1;
        speed = speed * -1.0f;
    }
    transform().Translate(speed);
}
