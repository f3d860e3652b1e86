#pragma once
// A camera component: what part of the world it shows (orthographic size, or field of view) and where on
// the screen (the normalised viewport rectangle). Cameras draw in order of depth, lowest first.
//
// `rect` is stored exactly as the game sets it (fractions of the screen, origin bottom-left, width and
// height as sizes) and clamped to the unit square wherever it is used: a rectangle reaching beyond the
// screen shows only its on-screen part. World and screen conversions work in pixels of Screen.
// The camera looks along its transform's forward (+z unrotated); z of a screen or viewport point is the
// distance in front of the camera.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ray.h"
#include "platform/render/Bounds.h"

namespace platform {

enum class CameraClearFlags { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
    NR_COMPONENT(Camera, Component)
public:
    bool orthographic = true;
    float orthographicSize = 5;  // half the view height, world units
    float fieldOfView = 60;      // vertical, degrees (perspective only)
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    int cullingMask = -1;        // bit n: draws objects on layer n
    Rect rect{0, 0, 1, 1};
    // Set by a ViewFit on the same object: the orthographic view widens its height until it is at least
    // this wide, so a narrow screen still shows the whole play field. 0: the height alone decides.
    float minViewWidth = 0;

    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    void OnEnable() override;
    void OnDisable() override;

    // `rect` intersected with the unit square.
    Rect ClampedRect() const;
    // The clamped rectangle in pixels of the current screen.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Half the height an orthographic camera shows: orthographicSize, raised to honour minViewWidth on the
    // current screen. Read on every use, so a resize shows at once.
    float viewHalfHeight() const;

    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ScreenToViewportPoint(Vec3 screen) const;
    Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
    Vec3 WorldToScreenPoint(Vec3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
    // From the near plane through the point, along the view.
    Ray ViewportPointToRay(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

    // World box this camera shows (x and y; z unbounded). A perspective camera culls nothing.
    Bounds ViewBounds() const;
    bool DrawsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask >> layer) & 1; }

    // Letterboxing: the largest rectangle of width:height = designAspect centred on a screen of that size.
    static Rect LetterboxRect(float designAspect, int screenWidth, int screenHeight);
    // Sets `rect` to LetterboxRect for the current screen.
    void FitAspect(float designAspect);

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();
    // Enabled cameras on active objects, in the order they were enabled.
    static const std::vector<Camera*>& AllCameras();
    static int allCamerasCount() { return static_cast<int>(AllCameras().size()); }

private:
    void Unlist();
    bool listed = false;
};

} // namespace platform
