#pragma once
// A swiping or scrolling plane that buttons lie on. It must see every press, drag and release that
// lands on its buttons, so that a drag that starts on a button still moves the plane; the buttons
// hand those events on through the three calls below. The planes' own movement builds on this.
#include "platform/Component.h"

class PassThroughPlane : public platform::Component {
    NR_COMPONENT(PassThroughPlane, platform::Component)
public:
    virtual void MouseDownFromButton() {}
    virtual void MouseDragFromButton() {}
    virtual void MouseUpFromButton() {}
};
