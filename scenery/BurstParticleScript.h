#pragma once
// A particle burst on its object's particle system: drawn on "ParticleLayer", stopped at first, played
// for a while by Start(duration) (a later call restarts the while), and stopped once timeToHide
// seconds of the scene have passed when that is set.
#include "platform/Component.h"
#include "platform/Math.h"

class BurstParticleScript : public platform::Component {
    NR_COMPONENT(BurstParticleScript, platform::Component)
public:
    int timeToHide = 0;

    void Start() override;
    void Update() override;
    void Start(float durationInSeconds);
    void Hide();
    void EmitAt(platform::Vec3 position);
};
