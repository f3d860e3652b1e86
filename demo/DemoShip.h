#pragma once
// Flies right at `speed`; after `lifetime` game seconds it explodes, adds `points` to the object
// tagged "Score" and is destroyed.
#include "platform/Component.h"

class DemoShip : public platform::Component {
    NR_COMPONENT(DemoShip, platform::Component)
public:
    float speed = 4;
    float lifetime = 1.5f;
    int points = 10;

    void Start() override;
    void Update() override;
    void Explode();
};
