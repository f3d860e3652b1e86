#pragma once
// Pins its object to a point of the screen's safe area, seen through the main camera: `anchor` is the
// point as fractions of the safe area (0,0 bottom-left, 1,1 top-right), `offset` is added in world units.
// It follows the screen and the camera every frame, so a HUD keeps to the edges of any window shape.
// Each time the layout changes it logs the screen rectangle its renderers cover, for checks from outside.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Camera;

class ScreenAnchor : public Component {
    NR_COMPONENT(ScreenAnchor, Component)
public:
    Vec2 anchor{0.5f, 1};
    Vec2 offset;

    void Awake() override;
    void LateUpdate() override { Place(); }

    // The screen rectangle (pixels, origin bottom-left) the object's renderers and its children's cover;
    // an empty rectangle at the object's point without renderers.
    Rect ScreenRect() const;
    // Where the object goes on the current screen.
    Vec3 AnchoredPosition(const Camera& cam) const;

private:
    void Place();
    int placedChange = -1;
    float placedHalfHeight = 0;
    bool warnedNoCamera = false;
};

} // namespace platform
