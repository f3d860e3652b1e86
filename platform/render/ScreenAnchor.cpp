/*
 * Places an object by turning a fraction of the safe area into a pixel, and that pixel into a
 * world point through the main camera. Awake does this once, then LateUpdate repeats it through
 * Place, which also logs the covered rectangle when the screen's change count or the camera's half
 * height differs from the last logged one.
 */
#include "platform/render/ScreenAnchor.h"

#include <algorithm>
#include <vector>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

namespace platform {

void ScreenAnchor::Reflect(TypeBuilder<ScreenAnchor>& b) {
    b.Field<&ScreenAnchor::anchor>("anchor").Field<&ScreenAnchor::offset>("offset");
}

Vec3 ScreenAnchor::AnchoredPosition(const Camera& cam) const {
    const Rect safe = Screen::safeArea();
    // With a safe area of 1280 by 720 at the origin, anchor (0.5, 1) gives pixel (640, 720).
    Vec3 p = cam.ScreenToWorldPoint({safe.x + anchor.x * safe.width, safe.y + anchor.y * safe.height, 0});
    p.x += offset.x;
    p.y += offset.y;
    // The object keeps its own depth; the camera decides only x and y.
    p.z = transform().position().z;
    return p;
}

void ScreenAnchor::Awake() {
    if (const Camera* cam = Camera::main()) transform().SetPosition(AnchoredPosition(*cam));
}

void ScreenAnchor::Place() {
    Camera* cam = Camera::main();
    if (!cam) {
        if (!warnedNoCamera) Log::Warning("ScreenAnchor on ", gameObject().name, ": no main camera; left in place");
        warnedNoCamera = true;
        return;
    }
    transform().SetPosition(AnchoredPosition(*cam));
    // Placed every frame (the camera may move); logged only when the screen or the view changed.
    const float halfHeight = cam->viewHalfHeight();
    // placedChange starts at -1 and the change count at 0, so the first placement is logged.
    if (placedChange == Screen::changeCount() && placedHalfHeight == halfHeight) return;
    placedChange = Screen::changeCount();
    placedHalfHeight = halfHeight;
    const Rect r = ScreenRect();
    Log::Info("ScreenAnchor ", gameObject().name, ": screen rect ", r.x, " ", r.y, " ", r.width, " ", r.height,
              " on ", Screen::width(), "x", Screen::height());
}

Rect ScreenAnchor::ScreenRect() const {
    Camera* cam = Camera::main();
    const Vec3 at = cam ? cam->WorldToScreenPoint(transform().position()) : Vec3{};
    std::vector<Renderer*> renderers;
    gameObject().GetComponentsInChildren<Renderer>(renderers);
    if (!cam || renderers.empty()) return {at.x, at.y, 0, 0};
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const Renderer* r : renderers) {
        if (!r->enabled()) continue;
        const Bounds b = r->bounds();
        // Either corner may land lower or further left on screen, depending on how the camera is
        // turned, so both enter each minimum and maximum.
        const Vec3 lo = cam->WorldToScreenPoint(b.min()), hi = cam->WorldToScreenPoint(b.max());
        x0 = std::min({x0, lo.x, hi.x});
        y0 = std::min({y0, lo.y, hi.y});
        x1 = std::max({x1, lo.x, hi.x});
        y1 = std::max({y1, lo.y, hi.y});
    }
    // With every renderer disabled the starting values remain, and x0 of 1e30 is above x1 of
    // -1e30.
    if (x0 > x1) return {at.x, at.y, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

} // namespace platform
