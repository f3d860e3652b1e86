#pragma once
// A plane that moves sideways one page at a time: a release snaps it to the nearest item (a short swipe
// back to the same one, a medium one to the next, a long one four on), and arrow keys, the stick and
// the pad's first button drive it too. Its items are its direct children tagged "Item".
#include <string>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "widgets/PassThroughPlane.h"

class GenericButton;

class SwipingPlane : public PassThroughPlane {
    NR_COMPONENT(SwipingPlane, PassThroughPlane)
public:
    static constexpr float kDragDeadZone = 0.5f;
    static constexpr float kOneItemFraction = 0.125f, kFourItemsFraction = 0.75f;
    static constexpr float kSnapSeconds = 1.2f, kTweenFlagSeconds = 0.8f;

    bool isTouchDetected = false;
    bool isPageNavActive = false;
    int currentItemIndex = -1;
    int targetItemIndex = 0;
    float mousePosDiff = 0;
    std::vector<platform::ObjectRef> itemList;
    bool isDirectionalButtonHeldDown = false;
    bool isTweening = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnMouseDown() override;
    void OnMouseDrag() override;
    void OnMouseUp() override;

    virtual void OnDoneTweening();
    virtual void UnsetTweenFlag();
    virtual void focusToItem(platform::GameObject* target);
    void UnhighlightAll();
    void HandleNonTouchInput();
    // The item at i, or null when i is out of range.
    platform::GameObject* GetItemAtIndex(int i) const;
    int ItemCount() const { return static_cast<int>(itemList.size()); }
    float HalfScreenDistance() const { return halfScreenDistance; }

protected:
    // The world x that brings target under the middle of the view.
    static float SnapX(const platform::GameObject& target);
    void PlayNavSound() const;

    platform::ObjectRef nextButton, previousButton;

private:
    float previousXAxisValue = 0, previousYAxisValue = 0;
    platform::Ref<GenericButton> backButton;
    platform::Vec3 v3StartPos, v3LastPos, v3Delta;
    float fStartTime = 0;
    platform::Vec3 topLeftPosition, topRightPosition;
    float halfScreenDistance = 0;
    bool bTranslating = false;
};
