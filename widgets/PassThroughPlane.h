#pragma once
// A swiping or scrolling plane that buttons lie on. It must see every press, drag and release that
// lands on its buttons, so that a drag that starts on a button still moves the plane; the buttons
// hand those events on through the three *FromButton calls, which run the plane's own handlers.
#include "platform/Component.h"
#include "platform/Math.h"

class PassThroughPlane : public platform::Component {
    NR_COMPONENT(PassThroughPlane, platform::Component)
public:
    void Start() override;
    void OnMouseDown() override {}
    void OnMouseDrag() override {}
    void OnMouseUp() override {}
    virtual void MouseUpFromButton() { OnMouseUp(); }
    virtual void MouseDownFromButton() { OnMouseDown(); }
    virtual void MouseDragFromButton() { OnMouseDrag(); }

    // Where the ray from the main camera through the pointer crosses the plane through the object's
    // position (taken before the first frame) with normal +z; (0, 0, 0) when it does not.
    platform::Vec3 HitPoint() const;

private:
    struct HitPlane {
        platform::Vec3 point;
        platform::Vec3 normal{0, 0, 1};
    };
    HitPlane planeHit;
};
