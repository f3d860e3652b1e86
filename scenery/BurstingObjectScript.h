#pragma once
// Takes the burst of the scene object tagged "BurstParticle" before its first frame. Burst is a
// hook the star pick-up calls; it shows nothing yet.
#include "platform/Component.h"
#include "scenery/BurstParticleScript.h"

class BurstingObjectScript : public platform::Component {
    NR_COMPONENT(BurstingObjectScript, platform::Component)
public:
    void Start() override;
    void Burst(platform::GameObject* target);
    BurstParticleScript* ParticleSystem() const { return thisParticleSystem.Get(); }

private:
    platform::Ref<BurstParticleScript> thisParticleSystem;
};
