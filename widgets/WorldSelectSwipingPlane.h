#pragma once
// The world screen's swiping plane: a quicker, linear snap that highlights the level button on the
// target item; it leaves the page arrows alone.
#include "widgets/SwipingPlane.h"

class WorldSelectSwipingPlane : public SwipingPlane {
    NR_COMPONENT(WorldSelectSwipingPlane, SwipingPlane)
public:
    static constexpr float kSnapSeconds = 0.5f;
    static constexpr float kHeldDelay = 0.6f, kDelay = 0.4f;

    void OnDoneTweening() override;
    void focusToItem(platform::GameObject* target) override;
    void SetTweenFlagToFalse() { isTweening = false; }
};
