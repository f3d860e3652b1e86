#pragma once
// Moves its object by `speed` every physics step and wraps it around horizontally once it is wholly
// outside the background's bounds ("GameBgrBounds" unless set): leaving on the left it comes back on
// the right, and the other way round. Without bounds it only moves.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Bounds.h"

class MoveInsideBounds : public platform::Component {
    NR_COMPONENT(MoveInsideBounds, platform::Component)
public:
    platform::Vec3 speed;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    platform::Bounds rendererBounds;
    platform::ObjectRef bounds;
    platform::Ref<platform::BoxCollider2D> boundsCollider;

    void Start() override;
    void FixedUpdate() override;
};
