#pragma once
// Lays out the level's top bar against the "GUICamera" fitted to 14:10: the score from the middle,
// the options button and the health bar from the left edge, the level number from the right edge,
// all 0.8 below the top of the screen (with a wider margin on TV). Runs before the first frame and
// again in the first frame after the screen changes size. A missing camera or object is logged once
// and skipped.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {
class Camera;
}

namespace ZAR {

class ZARAspectRatios : public platform::Component {
    NR_COMPONENT(ZARAspectRatios, platform::Component)
public:
    platform::Vec3 centerTopPosition;
    platform::Ref<platform::Camera> cameraObject;
    int lastScreenWidth = 0, lastScreenHeight = 0;

    void Start() override;
    void Update() override;
    void AdjustPosition();

private:
    bool warned = false;
};

} // namespace ZAR
