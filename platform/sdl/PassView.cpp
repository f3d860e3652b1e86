/*
 * Projects world points to output pixels by undoing the camera's position and rotation, dividing
 * by the view's half extents and flipping y, since the pass's rectangle counts from the bottom and
 * the output from the top.
 */
#include "platform/sdl/PassView.h"

#include <cmath>

namespace platform {

PassView::PassView(const CameraPass& pass, int outputHeight)
    : position(pass.position), inverse(pass.rotation.Inverse()), rect(pass.pixelRect), halfH(pass.orthographicSize),
      aspect(pass.aspect > 0 ? pass.aspect : 1), orthographic(pass.orthographic),
      outputH(static_cast<float>(outputHeight)) {
    tanHalf = std::tan(pass.fieldOfView * 0.5f * 3.14159265358979f / 180.0f);
    // Edges are rounded, not sizes, so passes that share an edge get clips that meet: x 0.4 with
    // width 10.2 runs from 0 to 11.
    int x0 = static_cast<int>(std::lround(rect.x)), x1 = static_cast<int>(std::lround(rect.x + rect.width));
    int top = static_cast<int>(std::lround(outputH - (rect.y + rect.height)));
    int bottom = static_cast<int>(std::lround(outputH - rect.y));
    clip = {x0, top, x1 - x0, bottom - top};
}

bool PassView::InFront(Vec3 world) const {
    if (orthographic) return true;
    return (inverse * (world - position)).z > 1e-4f;
}

Vec2 PassView::ToPixels(Vec3 world) const {
    Vec3 local = inverse * (world - position);
    // The depth floor keeps points at or behind the camera from dividing by zero or mirroring the
    // picture.
    float h = orthographic ? halfH : tanHalf * (local.z > 1e-4f ? local.z : 1e-4f);
    if (h == 0) h = 1e-6f;
    float w = h * aspect;
    float vx = (local.x / w + 1) * 0.5f, vy = (local.y / h + 1) * 0.5f;
    return {rect.x + vx * rect.width, outputH - (rect.y + vy * rect.height)};
}

} // namespace platform
