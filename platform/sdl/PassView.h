#pragma once
// Where a camera pass puts world points on the render output: pixels from the output's top-left corner
// (SDL's orientation), for an orthographic or a perspective camera, and the pass's clip rectangle in the
// same pixels. A value type made once a pass.
#include "platform/Math.h"
#include "platform/render/DrawList.h"

namespace platform {

struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0; // top-left origin
    bool operator==(const PixelBox&) const = default;
};

class PassView {
public:
    PassView(const CameraPass& pass, int outputHeight);

    Vec2 ToPixels(Vec3 world) const;
    // False for a point behind a perspective camera (nothing sensible to draw).
    bool InFront(Vec3 world) const;
    PixelBox Clip() const { return clip; }

private:
    Vec3 position;
    Quat inverse;
    Rect rect; // pixels, bottom-left origin
    float halfH = 1, aspect = 1, tanHalf = 0;
    bool orthographic = true;
    float outputH = 0;
    PixelBox clip;
};

} // namespace platform
