#pragma once
// The base button: a component on an object with a collider. It reports what happened to its handler
// (mController) and never acts by itself. A press shows the down-state layer for 0.15 s and, on a
// free-standing button, reports the click at once; a button on a plane (mContainerPlane) hands every
// press, drag and release to the plane and reports nothing at the press. IsValidClick tells a click
// from a drag by how far and how long the pointer moved since the press.
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"
#include "widgets/PassThroughPlane.h"
#include "widgets/ScreenButtonHandler.h"

class GenericButton : public platform::Component {
    NR_COMPONENT(GenericButton, platform::Component)
public:
    // Thresholds of the validity test: world units and seconds for a quick tap, pixels and seconds
    // for a slow one that stayed put on the screen. Strict comparisons.
    static constexpr float kTapDistance = 0.5f, kTapSeconds = 0.5f, kTapMaxDrag = 50.0f;
    static constexpr float kHoldPixels = 20.0f, kHoldSeconds = 3.0f;
    static constexpr float kDownStateSeconds = 0.15f;

    platform::Ref<ScreenButtonHandler> mController;
    std::string mLabel;
    platform::Vec3 mClickWorldPosition;
    platform::Vec2 mClickScreenPosition;
    bool mIsClicked = false;
    platform::Ref<PassThroughPlane> mContainerPlane;
    platform::ObjectRef highlighter;
    platform::ObjectRef downStateLayer;
    std::vector<platform::Ref<GenericButton>> tabbingLeft, tabbingRight, tabbingUp, tabbingDown;

    void Awake() override;
    void Start() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    void SetText(const std::string& text);
    void ShowDownState();
    void HideDownState();
    virtual void Highlight();
    virtual void Unhighlight();
    void Enable(bool shouldEnable);
    bool IsEnabled() const { return isEnabled; }
    virtual bool IsValidClick();
    // Activation by keyboard or gamepad on the focused button (the navigator calls it).
    virtual void HandleKeyDownFromNonTouch();
    virtual bool HandleTabbingLeft();
    virtual bool HandleTabbingRight();
    virtual bool HandleTabbingUp();
    virtual bool HandleTabbingDown();

    // The point of the button's hit plane (through its position, normal +z) under the pointer, seen
    // from the main camera; (0, 0, 0) when the ray misses the plane or there is no camera.
    platform::Vec3 HitPoint() const;
    // The pointer on the screen in pixels: the first finger, else the mouse.
    static platform::Vec2 PointerPosition();

protected:
    ScreenButtonHandler* Controller() const { return mController.Get(); }
    PassThroughPlane* ContainerPlane() const { return mContainerPlane.Get(); }
    static void PlayClickSound();

private:
    struct HitPlane {
        platform::Vec3 point;
        platform::Vec3 normal{0, 0, 1};
    };
    HitPlane mHitPlane;
    float mMouseDownTime = 0;
    float mDragMaxDistance = 0;
    bool isEnabled = true;
};
