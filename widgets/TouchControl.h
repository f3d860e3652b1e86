#pragma once
// Four on-screen touch zones (left, right, shoot, jump), placed along the bottom of the view of the
// "GUICamera", whose pressed state is published as flags for a player controller. Touches are cast as
// 3D rays through that camera onto the zones' box colliders.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class Camera;
}

class TouchControl : public platform::Component {
    NR_COMPONENT(TouchControl, platform::Component)
public:
    static constexpr float kJumpHoldSeconds = 0.15f;
    static constexpr float kJumpPushSeconds = 3600000.0f;

    platform::ObjectRef guiLeft, guiRight, guiShoot, guiJump;
    platform::Ref<platform::Camera> guiCamera;
    float moveSpeed = 5;
    float jumpForce = 50;
    float maxJumpVelocity = 2;
    float jumpTouchButtonStartTime = 0;
    bool moveLeft = false, moveRight = false, doJump = false, doSmallJump = false, isFiring = false, shouldStopJump = false;
    platform::Vec3 bottomLeftPosition, bottomRightPosition;

    void Start() override;
    void Update() override;

    void Show(bool shouldShow);
    void ShowFireButton(bool) {}
};
