/*
 * Enlarges an object until its renderer covers the main camera's view. Start measures the drawn
 * size and divides out the design scale; Fit then works from that design scale each time, so
 * enlargements do not pile up from frame to frame.
 */
#include "platform/render/ViewCover.h"

#include <algorithm>
#include <cmath>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace platform {

void ViewCover::Reflect(TypeBuilder<ViewCover>& b) {
    b.Field<&ViewCover::coverWidth>("coverWidth").Field<&ViewCover::coverHeight>("coverHeight");
}

void ViewCover::Start() {
    designScale = transform().localScale();
    const Renderer* r = gameObject().GetComponent<Renderer>();
    const float sx = std::fabs(designScale.x), sy = std::fabs(designScale.y);
    // A zero scale could not be divided out, so the object then stays unmeasured and Fit leaves it
    // alone.
    if (r && sx > 0 && sy > 0) {
        const Vec3 size = r->bounds().size();
        unitSize = {size.x / sx, size.y / sy};
        measured = unitSize.x > 0 && unitSize.y > 0;
    }
    if (!measured) Log::Warning("ViewCover on ", gameObject().name, ": nothing drawn to scale; left as designed");
    Fit();
}

void ViewCover::Fit() {
    const Camera* cam = Camera::main();
    if (!measured || !cam) return;
    const Bounds view = cam->ViewBounds();
    const Vec3 at = transform().position();
    // Cover the view around the object's own centre: an object off the view's centre needs more.
    const float needW = 2 * (view.extents.x + std::fabs(at.x - view.center.x));
    const float needH = 2 * (view.extents.y + std::fabs(at.y - view.center.y));
    // A picture 10 wide at design scale that needs 16 gets 1.6; the floor of 1 prevents shrinking.
    // `measured` guarantees a divisor above zero.
    const float kx = std::max(1.0f, needW / (unitSize.x * std::fabs(designScale.x)));
    const float ky = std::max(1.0f, needH / (unitSize.y * std::fabs(designScale.y)));
    Vec2 k{1, 1};
    if (coverWidth && coverHeight) k.x = k.y = std::max(kx, ky);
    else if (coverWidth) k.x = kx;
    else if (coverHeight) k.y = ky;
    const Vec3 s = transform().localScale();
    const Vec3 want{designScale.x * k.x, designScale.y * k.y, designScale.z};
    // Skips the write when the scale already fits.
    if (s.x != want.x || s.y != want.y) transform().SetLocalScale(want);
}

} // namespace platform
