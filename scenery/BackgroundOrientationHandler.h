#pragma once
// Shows the child "Portrait" on a screen taller than wide and the child "Landscape" otherwise (a square
// one included), on creation and whenever the screen's size changes.
#include "platform/Component.h"

class BackgroundOrientationHandler : public platform::Component {
    NR_COMPONENT(BackgroundOrientationHandler, platform::Component)
public:
    int lastScreenWidth = 0;
    int lastScreenHeight = 0;

    void Awake() override { Adjust(); }
    void Update() override;

private:
    void Adjust();
};
