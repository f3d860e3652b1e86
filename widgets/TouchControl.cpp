/*
 * Turns touches on four zone objects into movement flags. Start places the zones from the lower
 * corners of the "GUICamera" view, and Update casts a ray through that camera for each touch and
 * sets the flag of the zone it hits. Several touches work together, such as moving and jumping at
 * once. The movement flags are rebuilt every frame, while shouldStopJump and the jump button's
 * start time carry over.
 */
#include "widgets/TouchControl.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics3D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "progress/Util.h"

using namespace platform;

void TouchControl::Reflect(TypeBuilder<TouchControl>& b) {
    b.Field<&TouchControl::guiLeft>();
    b.Field<&TouchControl::guiRight>();
    b.Field<&TouchControl::guiShoot>();
    b.Field<&TouchControl::guiJump>();
    b.Field<&TouchControl::moveSpeed>();
    b.Field<&TouchControl::jumpForce>();
    b.Field<&TouchControl::maxJumpVelocity>();
}

void TouchControl::Start() {
    GameObject* camObject = Engine::Current().Find("GUICamera");
    Camera* cam = camObject ? camObject->GetComponent<Camera>() : nullptr;
    guiCamera = cam;
    jumpTouchButtonStartTime = Time::time();
    // Without the camera Update skips the touches too, so no movement flag gets set.
    if (!cam) {
        Log::Warning("TouchControl: no camera on \"GUICamera\"; the touch zones stay where they are");
        return;
    }
    // Fitted before the corners are read, as both come from the same camera.
    Util::FitAspectRatio(14, 10, cam);
    bottomLeftPosition = cam->ScreenToWorldPoint({0, 0, 0});
    bottomRightPosition = cam->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 0});
    auto place = [](const ObjectRef& zone, Vec3 at, bool flatten) {
        GameObject* o = zone.Get();
        if (!o) return;
        // The world position is set first because it also rewrites the depth; flattening
        // afterwards resets only the local z to 0.
        o->transform().SetPosition({at.x, at.y, 1});
        if (flatten) {
            Vec3 local = o->transform().localPosition();
            o->transform().SetLocalPosition({local.x, local.y, 0});
        }
    };
    // Offsets are in world units from a lower corner, so the zones keep their distance from the
    // edge on screens of different width.
    place(guiLeft, bottomLeftPosition + Vec3{3.5f, 3.5f, 0}, false);
    place(guiRight, bottomLeftPosition + Vec3{10.5f, 3.5f, 0}, false);
    place(guiJump, bottomRightPosition + Vec3{-3.5f, 3.5f, 0}, true);
    place(guiShoot, bottomLeftPosition + Vec3{3.5f, 3.5f, 0}, true);
}

void TouchControl::Update() {
    // Cleared up front, so a lifted finger leaves no flag behind.
    moveLeft = moveRight = doJump = doSmallJump = isFiring = false;
    Camera* cam = guiCamera.Get();
    if (cam) {
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch touch = Input::GetTouch(i);
            RaycastHit3D hit = Physics3D::Raycast(cam->ScreenPointToRay({touch.position.x, touch.position.y, 0}));
            // A touch beside every collider is ignored.
            if (!hit) continue;
            GameObject* o = hit.gameObject;
            Log::Info("touched ", o->name);
            if (guiLeft == o) moveLeft = true;
            else if (guiRight == o) moveRight = true;
            else if (guiShoot == o) isFiring = true;
            else if (guiJump == o) {
                // Once the button has been held longer than kJumpHoldSeconds, the start time is
                // set kJumpPushSeconds into the future. The condition can then hold again only
                // after both spans together have passed.
                if ((touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary || touch.phase == TouchPhase::Ended) &&
                    Time::time() - jumpTouchButtonStartTime > kJumpHoldSeconds)
                    jumpTouchButtonStartTime = Time::time() + kJumpPushSeconds;
                // Stays set after the finger lifts, until the next touch on the jump zone begins.
                if (touch.phase == TouchPhase::Ended) shouldStopJump = true;
                // A new touch asks for a small jump in this frame only and restarts the hold time.
                if (touch.phase == TouchPhase::Began) {
                    shouldStopJump = false;
                    doSmallJump = true;
                    jumpTouchButtonStartTime = Time::time();
                }
            }
        }
    }
    // Mouse presses are only logged, with the ray cast through the main camera; they set no flag.
    if (Input::GetMouseButtonDown(0)) {
        Log::Info("Input.GetMouseButtonDown(0)=", "True");
        if (Camera* main = Camera::main()) {
            const Vec3 m = Input::mousePosition();
            if (RaycastHit3D hit = Physics3D::Raycast(main->ScreenPointToRay(m))) Log::Info("moude down on ", hit.gameObject->name);
        }
    }
}

void TouchControl::Show(bool shouldShow) { gameObject().SetActive(shouldShow); }
