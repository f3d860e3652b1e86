#pragma once
// The trigger under the demo's play area: a rock (tag "Rock") that falls into it bursts into the
// particles of the first ParticleSystem below this object, plays `sound` on this object's AudioSource,
// sends "AddScore" with `points` to the object tagged "Score", and is destroyed.
#include <string>

#include "platform/Component.h"

class DemoGround : public platform::Component {
    NR_COMPONENT(DemoGround, platform::Component)
public:
    std::string sound = "explosion_small";
    int points = 1;
    int burst = 24;
    int landed = 0;

    void OnTriggerEnter2D(platform::Collider2D& other) override;
};
