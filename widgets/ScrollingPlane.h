#pragma once
// A plane that moves up and down under the finger: a release inside its range flicks it (it shoots
// past by the release speed and settles back by half), a release past one of its ends lets it coast
// back a twentieth of the overshoot a frame. Its height is its box collider's; it may not sink below
// its starting y nor lift its lower edge above the bottom bar. It reopens at the saved scroll position.
#include "platform/Handle.h"
#include "platform/Math.h"
#include "widgets/PassThroughPlane.h"

class ScrollingPlane : public PassThroughPlane {
    NR_COMPONENT(ScrollingPlane, PassThroughPlane)
public:
    static constexpr const char* kScrollKey = "lastWorldSelectScrollYPos";
    static constexpr float kDecay = 0.81f, kStopSpeed = 0.00001f, kReturnDivisor = 20;
    static constexpr float kMinNudge = 0.1f, kMaxFlick = 250;
    static constexpr float kShootSeconds = 0.15f, kSettleSeconds = 0.5f, kRestoreSeconds = 0.5f;

    platform::ObjectRef bottomBar;
    float mousePosDiff = 0;
    platform::Vec3 v3TopPos;

    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;
    void OnDoneTweening() {}

    bool IsCoasting() const { return bTranslating; }
    // The list's height: the box collider's y size in world units (0 without one).
    float Height() const;

private:
    float BottomBarY() const;

    platform::Vec3 v3StartPos, v3LastDragPos, v3LastPos, v3Delta;
    platform::Vec3 v3InitialPositionAtStart;
    float fStartTime = 0, fLastDragTime = 0;
    bool bTranslating = false;
};
