/*
 * Checks how a camera maps between screen pixels, viewport fractions and world units, which camera
 * counts as the main one, and how the screen stores its size and safe area. The camera tests place
 * cameras with the fixture and compare the results with points worked out from position, view size
 * and aspect. Conversions read the current screen size, so a test that depends on it sets it
 * first.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "platform/GameObject.h"
#include "platform/render/ViewFit.h"

using namespace platform;
using namespace testing_support;

namespace {

class CameraTest : public RenderTest {};

// Compares by component with a tolerance, since a trip through the viewport and back leaves small
// rounding errors.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

struct ConversionCase {
    const char* what;
    int screenW, screenH;
    Rect rect;
    Vec3 screenPoint;
    Vec3 world; // camera at (0, 0, -10), orthographic size 5
    int pixelW, pixelH;
};

TEST_F(CameraTest, ScreenAndWorldPointsGoThroughTheViewportClampedToTheScreen) {
    // The world point follows from the clamped rectangle. For the right half, 960 x 1080 pixels
    // and half-height 5 give a half-width of 5 * 960 / 1080, about 4.44, so pixel (960, 0) is the
    // view's lower-left corner. The bottom strip runs from -0.5 to 0.5 and is cut to 0 to 0.5,
    // which leaves 500 pixels of height and puts y = 500 at its top edge. A screen z is the
    // distance in front of the camera: 0 stays at -10, and 10 lands on 0.
    const ConversionCase cases[] = {
        {"whole screen, bottom-left", 1920, 1080, {0, 0, 1, 1}, {0, 0, 0}, {-5 * 16.0f / 9, -5, -10}, 1920, 1080},
        {"whole screen, centre, 10 in front", 1920, 1080, {0, 0, 1, 1}, {960, 540, 10}, {0, 0, 0}, 1920, 1080},
        {"right half", 1920, 1080, {0.5f, 0, 0.5f, 1}, {960, 0, 0}, {-5 * 960.0f / 1080, -5, -10}, 960, 1080},
        {"right half, top-right", 1920, 1080, {0.5f, 0, 0.5f, 1}, {1920, 1080, 0}, {5 * 960.0f / 1080, 5, -10}, 960, 1080},
        // A 14:10 fit on a landscape 16:9 screen hands over a rectangle wider than the screen.
        {"wider than the screen", 1920, 1080, {-0.389f, 0, 1.778f, 1}, {1920, 540, 0}, {5 * 16.0f / 9, 0, -10}, 1920, 1080},
        // ... and on a portrait screen one in pixels, which covers the whole screen once clamped.
        {"pixel-valued rectangle", 1080, 1920, {0, -959.5f, 1080, 1920}, {0, 1920, 0}, {-5 * 1080.0f / 1920, 5, -10}, 1080, 1920},
        {"bottom strip, partly below", 1000, 1000, {0, -0.5f, 1, 1}, {500, 500, 0}, {0, 5, -10}, 1000, 500},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.screenW, c.screenH);
        Camera* cam = MakeCamera("Cam", {0, 0, -10});
        cam->rect = c.rect;
        EXPECT_EQ(cam->rect, c.rect) << c.what << ": the rectangle is kept as given";
        EXPECT_EQ(cam->pixelWidth(), c.pixelW) << c.what;
        EXPECT_EQ(cam->pixelHeight(), c.pixelH) << c.what;
        Vec3 w = cam->ScreenToWorldPoint(c.screenPoint);
        ExpectNear(w, c.world, c.what);
        ExpectNear(cam->WorldToScreenPoint(w), c.screenPoint, std::string(c.what) + " (back to the screen)");
        // The camera is removed and a frame run, so that each case starts without the previous
        // one's camera.
        engine.Destroy(&cam->gameObject());
        Frames(1);
    }
}

TEST_F(CameraTest, MovedCameraAndScreenSizeChangeShowInTheNextConversion) {
    Camera* cam = MakeCamera("Cam", {3, 2, -10}, 4);
    Screen::SetSize(800, 800);
    // The top-right corner is one half-extent of 4 from the camera in both directions: 3 + 4 and 2
    // + 4.
    ExpectNear(cam->ScreenToWorldPoint({800, 800, 0}), {7, 6, -10}, "square screen");
    Screen::SetSize(1600, 800);
    EXPECT_FLOAT_EQ(cam->aspect(), 2);
    // Aspect 2 doubles the half-width to 8 while the half-height stays 4, so the lower-right
    // corner is 3 + 8 and 2 - 4.
    ExpectNear(cam->ScreenToWorldPoint({1600, 0, 0}), {11, -2, -10}, "twice as wide");
    ExpectNear(cam->ScreenToViewportPoint({400, 200, 1}), {0.25f, 0.25f, 1}, "viewport");
    ExpectNear(cam->ViewportToWorldPoint({0.5f, 0.5f, 10}), {3, 2, 0}, "viewport centre");
}

TEST_F(CameraTest, AMinimumViewWidthGrowsTheHeightOnNarrowScreensOnly) {
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, 5);
    // A width of 12 needs a half-height of 6 / aspect, and the larger of that and the camera's own
    // 5 wins. At 1000 x 1000 that is 6; at 1280 x 720 it would be 3.375, so 5 stays.
    cam->gameObject().AddComponent<ViewFit>()->SetMinWidth(12);
    struct Case {
        int w, h;
        float halfHeight;
    };
    for (const Case c :
         {Case{1280, 720, 5}, Case{1000, 1000, 6}, Case{720, 1280, 6 * 1280.0f / 720}, Case{2560, 720, 5}}) {
        Screen::SetSize(c.w, c.h);  // no frame between: the view follows at once
        SCOPED_TRACE(Str(c.w, "x", c.h));
        EXPECT_NEAR(cam->viewHalfHeight(), c.halfHeight, 1e-4f);
        const Bounds view = cam->ViewBounds();
        EXPECT_GE(view.size().x, 12 - 1e-3f);
        ExpectNear(cam->ScreenToWorldPoint({float(c.w), float(c.h), 0}), {view.max().x, view.max().y, -10}, "corner");
    }
    // Switched off, the camera's own size decides again.
    cam->gameObject().GetComponent<ViewFit>()->SetEnabled(false);
    Screen::SetSize(720, 1280);
    EXPECT_FLOAT_EQ(cam->viewHalfHeight(), 5);
}

TEST_F(CameraTest, ScreenPointToRayStartsOnTheNearPlaneAndLooksAlongTheView) {
    Screen::SetSize(1000, 1000);
    Camera* cam = MakeCamera("Cam", {0, 0, -10}, 5);
    cam->rect = {0.5f, 0.5f, 0.5f, 0.5f}; // top-right quarter
    // The quarter spans pixels 500 to 1000 both ways, so this point is on its right edge at
    // mid-height: 5 units right and 0 up.
    Ray r = cam->ScreenPointToRay({1000, 750, 0});
    ExpectNear(r.origin, {5, 0, -10 + cam->nearClipPlane}, "orthographic origin");
    ExpectNear(r.direction, {0, 0, 1}, "orthographic direction");

    cam->orthographic = false;
    // Half of 90 degrees has a tangent of 1, so on this square viewport the corner ray moves as
    // far right and up as it moves forward.
    cam->fieldOfView = 90;
    cam->rect = {0, 0, 1, 1};
    Ray centre = cam->ScreenPointToRay({500, 500, 0});
    ExpectNear(centre.direction, {0, 0, 1}, "perspective centre");
    Ray corner = cam->ScreenPointToRay({1000, 1000, 0});
    ExpectNear(corner.direction, Vec3{1, 1, 1}.Normalized(), "perspective corner at 90 degrees");
    ExpectNear(corner.GetPoint(0), {cam->nearClipPlane, cam->nearClipPlane, -10 + cam->nearClipPlane}, "on the near plane");
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* gui = MakeCamera("GUICamera", {0, 0, -10});
    Camera* a = MakeCamera("A", {0, 0, -10});
    Camera* b = MakeCamera("B", {0, 0, -10});
    EXPECT_EQ(Camera::main(), nullptr);
    a->gameObject().SetTag("MainCamera");
    b->gameObject().SetTag("MainCamera");
    // Both cameras qualify by now; A wins because it was created first.
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
    // Deactivating the object rules a camera out just as disabling the component does, so both
    // ways are covered.
    b->gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{gui}));
    engine.Destroy(&gui->gameObject());
    Frames(1);
    EXPECT_TRUE(Camera::AllCameras().empty()) << "a destroyed camera leaves the list";
}

TEST_F(CameraTest, LetterboxKeepsTheDesignAspectCentred) {
    EXPECT_EQ(Camera::LetterboxRect(16.0f / 9, 1920, 1080), (Rect{0, 0, 1, 1}));
    // At full height, 4:3 needs 1200 of the 1600 pixels: a width of 0.75, with the remaining 0.25
    // split into two margins of 0.125.
    Rect wide = Camera::LetterboxRect(4.0f / 3, 1600, 900);
    EXPECT_NEAR(wide.width, 0.75f, 1e-5f);
    EXPECT_NEAR(wide.x, 0.125f, 1e-5f);
    EXPECT_EQ(wide.height, 1);
    // Here the full width is kept: 1000 / 2 is 500 of 1000 pixels high, so the bars go above and
    // below.
    Rect tall = Camera::LetterboxRect(2, 1000, 1000);
    EXPECT_NEAR(tall.height, 0.5f, 1e-5f);
    EXPECT_NEAR(tall.y, 0.25f, 1e-5f);
    EXPECT_EQ(Camera::LetterboxRect(0, 1000, 1000), (Rect{0, 0, 1, 1})) << "a nonsense aspect leaves the whole screen";
    Screen::SetSize(1600, 900);
    Camera* cam = MakeCamera("Cam", {0, 0, -10});
    cam->FitAspect(4.0f / 3);
    EXPECT_NEAR(cam->aspect(), 4.0f / 3, 1e-4f);
}

TEST(ScreenTest, SizeChangesAreSeenByPollingAndDegenerateSizesAreKeptUsable) {
    Engine engine; // the screen is the engine's
    int before = Screen::changeCount();
    Screen::SetSize(1080, 1920);
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920})) << "the safe area follows the screen until set";
    Screen::SetSafeArea({0, 80, 1080, 1760});
    // Once set explicitly, the safe area keeps its pixel values through a resize instead of
    // growing to the new screen.
    Screen::SetSize(1920, 1080);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 80, 1080, 1760}));
    EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeLeft);
    EXPECT_GT(Screen::changeCount(), before);
    // Zero and negative sizes are raised to 1, which keeps a width-to-height ratio defined.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
}

} // namespace
