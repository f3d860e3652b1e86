#pragma once
// Moves its object by `speed` every physics step; a 3D contact or trigger contact turns its x speed
// round. The screen fields are kept for the scenes that set them.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Camera.h"

class MoveInsideScreen : public platform::Component {
    NR_COMPONENT(MoveInsideScreen, platform::Component)
public:
    platform::Vec3 speed;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    platform::Vec3 TopLeftScreenBound;
    platform::Vec3 BottomRightScreenBound;
    platform::Ref<platform::Camera> gameCamera;

    void FixedUpdate() override;
    void OnCollisionEnter(platform::Collider3D& other) override;
    void OnTriggerEnter(platform::Collider3D& other) override;
};
