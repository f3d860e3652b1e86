#pragma once
// A collectible star: the player's touch plays its sound and its burst, hides it and removes it 8 s
// later. Spent after one touch.
#include "platform/Component.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/particles/ParticleSystem.h"

class StarScript : public platform::Component {
    NR_COMPONENT(StarScript, platform::Component)
public:
    static constexpr float kRemoveAfter = 8;

    platform::Ref<platform::ParticleSystem> hitParticleSystem;

    void Start() override;
    void OnTriggerEnter2D(platform::Collider2D& other) override;
    void HitByPlayer();

private:
    platform::AudioClipRef audioClip; // nothing reads it
};
