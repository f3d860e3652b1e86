/*
 * Keeps the list of enabled cameras and converts points between screen, viewport and world. A
 * screen point becomes a fraction of the camera's pixel rectangle, is scaled by half the view's
 * size around its centre, then rotated and moved by the transform; the way back undoes these steps
 * in reverse. Viewport sizes come from ClampedRect and the current Screen on each call, so nothing
 * has to be refreshed after a resize.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/render/Screen.h"

namespace platform {

namespace {
// The list holds plain pointers and owns no camera; Unlist must take each one out before it dies.
std::vector<Camera*>& Listed() {
    static std::vector<Camera*> cameras;
    return cameras;
}
} // namespace

void Camera::Reflect(TypeBuilder<Camera>& b) {
    b.Field<&Camera::orthographic>()
        .Field<&Camera::orthographicSize>()
        .Field<&Camera::fieldOfView>()
        .Field<&Camera::nearClipPlane>()
        .Field<&Camera::farClipPlane>()
        .Field<&Camera::depth>()
        .Field<&Camera::backgroundColor>()
        .Field<&Camera::clearFlags>()
        .Field<&Camera::cullingMask>()
        .Field<&Camera::rect>();
}

// The listed flag is left out on purpose: a copy is not in the list yet, and a copied true would
// make its OnEnable skip adding it. A new field has to be added here by hand.
Camera::Camera(const Camera& other)
    : Component(other), orthographic(other.orthographic), orthographicSize(other.orthographicSize),
      fieldOfView(other.fieldOfView), nearClipPlane(other.nearClipPlane), farClipPlane(other.farClipPlane),
      depth(other.depth), backgroundColor(other.backgroundColor), clearFlags(other.clearFlags),
      cullingMask(other.cullingMask), rect(other.rect), minViewWidth(other.minViewWidth) {}

// Covers a camera destroyed while still listed, which would otherwise leave a dangling pointer in
// the list.
Camera::~Camera() { Unlist(); }

void Camera::OnEnable() {
    if (!listed) Listed().push_back(this);
    listed = true;
}

void Camera::OnDisable() { Unlist(); }

// The flag makes a second call harmless, so OnDisable followed by the destructor is fine. The
// order of the remaining cameras is kept, and main() depends on it.
void Camera::Unlist() {
    if (!listed) return;
    auto& v = Listed();
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
    listed = false;
}

const std::vector<Camera*>& Camera::AllCameras() { return Listed(); }

Camera* Camera::main() {
    for (Camera* c : Listed())
        if (c->gameObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

// Clamps the edges rather than the sizes, so the part off the screen is cut away: x = -0.25 with
// width 1 gives edges 0 and 0.75, hence width 0.75. A negative width ends as 0.
Rect Camera::ClampedRect() const {
    // NaN compares false everywhere; treat it as 0 so the rectangle stays usable.
    auto fix = [](float v) { return std::isnan(v) ? 0.0f : v; };
    float x0 = std::clamp(fix(rect.x), 0.0f, 1.0f);
    float y0 = std::clamp(fix(rect.y), 0.0f, 1.0f);
    float x1 = std::clamp(fix(rect.x + rect.width), 0.0f, 1.0f);
    float y1 = std::clamp(fix(rect.y + rect.height), 0.0f, 1.0f);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Camera::pixelRect() const {
    Rect r = ClampedRect();
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    return {r.x * sw, r.y * sh, r.width * sw, r.height * sh};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

// An empty viewport gives 1, so viewHalfHeight can divide by the result.
float Camera::aspect() const {
    Rect p = pixelRect();
    return p.width > 0 && p.height > 0 ? p.width / p.height : 1.0f;
}

// With orthographicSize 5, minViewWidth 12 and aspect 0.5, the half width 6 needs a half height of
// 6 / 0.5 = 12, which replaces 5. At aspect 2 only 3 is needed, so 5 stays. The negated test also
// sends NaN to the plain size.
float Camera::viewHalfHeight() const {
    if (!(minViewWidth > 0)) return orthographicSize;
    return std::max(orthographicSize, minViewWidth * 0.5f / aspect());
}

namespace {
// A zero-area viewport still converts (as if one pixel wide) instead of dividing by zero.
Rect UsablePixelRect(const Camera& c) {
    Rect p = c.pixelRect();
    p.width = std::max(p.width, 1.0f);
    p.height = std::max(p.height, 1.0f);
    return p;
}
} // namespace

// Maps 0..1 to -1..1 around the view's centre. In perspective the half height grows with the
// distance v.z: at 60 degrees and z = 10 it is about 5.77, and at z = 0 every point falls on the
// camera's position.
Vec3 Camera::ViewportToWorldPoint(Vec3 v) const {
    float halfH, halfW;
    if (orthographic) {
        halfH = viewHalfHeight();
        halfW = halfH * aspect();
    } else {
        float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        halfH = t * v.z;
        halfW = halfH * aspect();
    }
    Vec3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
    return transform().position() + transform().rotation() * local;
}

Vec3 Camera::WorldToViewportPoint(Vec3 w) const {
    Vec3 local = transform().rotation().Inverse() * (w - transform().position());
    float halfH, halfW;
    if (orthographic) {
        halfH = viewHalfHeight();
    } else {
        float t = std::tan(fieldOfView * 0.5f * kDeg2Rad);
        // Near zero depth a tiny value stands in to avoid dividing by zero. A point behind the
        // camera keeps its negative z, which mirrors x and y, so callers must look at the returned
        // z before using them.
        halfH = t * (std::fabs(local.z) > 1e-6f ? local.z : 1e-6f);
    }
    halfW = halfH * aspect();
    if (halfH == 0) halfH = 1e-6f;
    if (halfW == 0) halfW = 1e-6f;
    return {(local.x / halfW + 1) * 0.5f, (local.y / halfH + 1) * 0.5f, local.z};
}

// For a viewport covering the right half of an 800 pixel wide screen, x = 600 gives (600 - 400) /
// 400 = 0.5. Points outside the viewport give values below 0 or above 1; they are not clamped.
Vec3 Camera::ScreenToViewportPoint(Vec3 s) const {
    Rect p = UsablePixelRect(*this);
    return {(s.x - p.x) / p.width, (s.y - p.y) / p.height, s.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 v) const {
    Rect p = UsablePixelRect(*this);
    return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

// The z passed in is ignored. Orthographic rays are all parallel to forward; perspective rays fan
// out from the camera's position, so they need a nearClipPlane other than 0 to have a direction.
Ray Camera::ViewportPointToRay(Vec3 v) const {
    Vec3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return {onNear, transform().forward().Normalized()};
    return {onNear, (onNear - transform().position()).Normalized()};
}

Bounds Camera::ViewBounds() const {
    constexpr float kHuge = 1e30f;
    if (!orthographic) return {transform().position(), {kHuge, kHuge, kHuge}};
    // All four corners are taken in because the camera may be rotated: a 10 by 10 view turned by
    // 45 degrees about z needs a box about 14.14 wide and high.
    Bounds b{ViewportToWorldPoint({0, 0, 0}), {}};
    b.Encapsulate(ViewportToWorldPoint({1, 0, 0}));
    b.Encapsulate(ViewportToWorldPoint({0, 1, 0}));
    b.Encapsulate(ViewportToWorldPoint({1, 1, 0}));
    b.extents.z = kHuge;
    return b;
}

// For designAspect 1, a 2000 by 1000 screen gives w = 0.5 and x = 0.25, while 1000 by 2000 gives h
// = 0.5 and y = 0.25. Unusable sizes give the full screen.
Rect Camera::LetterboxRect(float designAspect, int screenWidth, int screenHeight) {
    if (!(designAspect > 0) || screenWidth <= 0 || screenHeight <= 0) return {0, 0, 1, 1};
    float screenAspect = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    if (screenAspect > designAspect) { // wider than the design: bars left and right
        float w = designAspect / screenAspect;
        return {(1 - w) * 0.5f, 0, w, 1};
    }
    float h = screenAspect / designAspect; // taller: bars top and bottom
    return {0, (1 - h) * 0.5f, 1, h};
}

// Stores the result once, so it must be called again after the screen changes size.
void Camera::FitAspect(float designAspect) { rect = LetterboxRect(designAspect, Screen::width(), Screen::height()); }

} // namespace platform
