#pragma once
// Pulses its object's scale up by 0.5 and back, 0.8 s each way, for as long as it lives, after a start
// delay of 0, 1 or 2 whole seconds so that neighbours do not pulse together.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Sequence.h"

class PulsationScript : public platform::Component {
    NR_COMPONENT(PulsationScript, platform::Component)
public:
    static constexpr float kGrowth = 0.5f, kHalfPeriod = 0.8f;

    void Start() override;
    void scaleFirst();
    void scaleSecond();

private:
    platform::Sequence StartAfterAWhile();
    platform::Vec3 originalScale;
};
