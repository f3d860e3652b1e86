#pragma once
// The ship the player steers in the demo: towards a touch or the held mouse button, else by the
// "Horizontal" and "Vertical" axes (arrows, WASD, a gamepad's stick or d-pad), else by tilting the
// device. Stays inside ±`halfArea` world units; banks with its vertical speed. Bumping into a body plays
// `hitSound` on its AudioSource and punches its scale. Presses below `pointerFloor` and presses while the
// consent dialog is up are left to the buttons.
#include <string>

#include "platform/Component.h"
#include "platform/Math.h"

class DemoPilot : public platform::Component {
    NR_COMPONENT(DemoPilot, platform::Component)
public:
    float speed = 6;                       // world units a second
    platform::Vec2 halfArea{7.5f, 4.2f};
    std::string hitSound = "hit";
    float pointerFloor = -1e9f;            // presses below this world y do not steer (the button row)

    void Update() override;
    void OnCollisionEnter2D(const platform::Collision2D& collision) override;
};
