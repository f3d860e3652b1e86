#pragma once
// Scales its object so that the renderer on it covers the main camera's whole view, never below the scale
// it was designed at: both flags set scale evenly (the picture keeps its proportions), one alone stretches
// only that axis. For backgrounds and bands that must reach the window's edges whatever its shape.
// Follows the view every frame.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class ViewCover : public Component {
    NR_COMPONENT(ViewCover, Component)
public:
    bool coverWidth = true;
    bool coverHeight = true;

    void Start() override;
    void LateUpdate() override { Fit(); }

private:
    void Fit();
    Vec3 designScale{1, 1, 1};
    Vec2 unitSize;  // the renderer's size at scale 1
    bool measured = false;
};

} // namespace platform
