// Camera passes onto output pixels, and repeating textures cut into pieces SDL can draw.
#include <gtest/gtest.h>

#include <vector>

#include "platform/sdl/PassView.h"
#include "platform/sdl/RepeatQuads.h"

using namespace platform;

namespace {

// The size is half the view's height in world units, so 5 shows y from -5 to 5. Taking the aspect
// from the rectangle keeps a world unit equally long across and down.
CameraPass Pass(Rect pixelRect, float size = 5) {
    CameraPass p;
    p.pixelRect = pixelRect;
    p.orthographicSize = size;
    p.aspect = pixelRect.width / pixelRect.height;
    p.position = {0, 0, -10};
    return p;
}

void ExpectPixels(Vec2 got, Vec2 want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
}

TEST(PassView, OrthographicCameraMapsItsViewOntoItsViewportTopDown) {
    PassView v(Pass({0, 0, 1280, 720}), 720);
    ExpectPixels(v.ToPixels({0, 0, 0}), {640, 360});
    ExpectPixels(v.ToPixels({0, 5, 0}), {640, 0}); // world up is the top of the output
    // Half the width is 5 * 1280 / 720, about 8.89 units, so this is the bottom left corner. Its z
    // of 3 changes nothing, as an orthographic view ignores depth.
    ExpectPixels(v.ToPixels({-5 * 1280.0f / 720.0f, -5, 3}), {0, 720});
    EXPECT_EQ(v.Clip(), (PixelBox{0, 0, 1280, 720}));
}

TEST(PassView, LetterboxedViewportKeepsItsBarsOutside) {
    // A 4:3 window with a 16:9 viewport: bars above and below.
    Rect r{0, 120, 1024, 576};
    // 120 + 576 + 120 = 816, so the bars are equal and the viewport starts at 120 counted from
    // either end. The middle is 120 + 576 / 2 = 408.
    PassView v(Pass(r), 816);
    ExpectPixels(v.ToPixels({0, 0, 0}), {512, 120 + 288});
    ExpectPixels(v.ToPixels({0, 5, 0}), {512, 120});
    EXPECT_EQ(v.Clip(), (PixelBox{0, 120, 1024, 576}));
}

TEST(PassView, RotatedAndMovedCameraSeesTheWorldTurnedBack) {
    CameraPass p = Pass({0, 0, 1000, 1000});
    p.position = {10, 0, -10};
    p.rotation = Quat::Euler(0, 0, 90);
    PassView v(p, 1000);
    // With the camera turned 90 degrees anticlockwise, world +y points to the screen's right.
    ExpectPixels(v.ToPixels({10, 5, 0}), {1000, 500});
    // The camera's own position lands in the middle whatever its rotation. The point above lies 5
    // units from it, and at 100 pixels a unit that is 500 + 500 = 1000.
    ExpectPixels(v.ToPixels({10, 0, 0}), {500, 500});
}

TEST(PassView, PerspectiveCameraShrinksWithDistanceAndDropsWhatIsBehind) {
    CameraPass p = Pass({0, 0, 800, 800});
    p.orthographic = false;
    p.fieldOfView = 90;
    PassView v(p, 800);
    ExpectPixels(v.ToPixels({10, 0, 0}), {800, 400}); // tan 45 = 1: at distance 10 the half-width is 10
    // Twice as far away the half-width is 20, so 10 units cover half of it: 400 + 400 / 2 = 600.
    ExpectPixels(v.ToPixels({10, 0, 10}), {600, 400});
    EXPECT_TRUE(v.InFront({0, 0, 0}));
    // The camera stands at z = -10 and looks towards +z, so z = -20 is ten units behind it.
    EXPECT_FALSE(v.InFront({0, 0, -20}));
}

// A quad 4 wide and 2 high, its corners running anticlockwise from the bottom left. u and v say
// how many times the texture repeats, and u0 and v0 are the texture position at the top left. v
// grows downwards, so the bottom corners get v0 + v.
Quad Tiled(float u, float v, float u0 = 0, float v0 = 0) {
    Quad q;
    q.texture = "bg.png";
    q.corners[0] = {0, 0, 0};
    q.corners[1] = {4, 0, 0};
    q.corners[2] = {4, 2, 0};
    q.corners[3] = {0, 2, 0};
    q.uv[0] = {u0, v0 + v};
    q.uv[1] = {u0 + u, v0 + v};
    q.uv[2] = {u0 + u, v0};
    q.uv[3] = {u0, v0};
    return q;
}

TEST(RepeatQuads, QuadsInsideTheTextureAreLeftAlone) {
    std::vector<Quad> out;
    SplitRepeatingQuad(Tiled(1, 1), out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].corners[2], (Vec3{4, 2, 0}));
}

TEST(RepeatQuads, TwiceAcrossIsCutIntoTwoCopies) {
    std::vector<Quad> out;
    SplitRepeatingQuad(Tiled(2, 1), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].corners[0], (Vec3{0, 0, 0}));
    EXPECT_EQ(out[0].corners[1], (Vec3{2, 0, 0}));
    EXPECT_EQ(out[1].corners[1], (Vec3{4, 0, 0}));
    for (const Quad& q : out) {
        EXPECT_FLOAT_EQ(q.uv[0].x, 0);
        EXPECT_FLOAT_EQ(q.uv[1].x, 1) << "each piece shows the whole texture once";
        EXPECT_FLOAT_EQ(q.uv[0].y, 1);
        EXPECT_FLOAT_EQ(q.uv[3].y, 0);
    }
}

TEST(RepeatQuads, ScrolledOffsetCutsWhereTheTextureWraps) {
    // A background scrolled by a quarter: u runs 0.25 .. 1.25.
    std::vector<Quad> out;
    // u reaches 1 after 0.75 of its run, so the cut falls at x = 4 * 0.75 = 3. The second piece's
    // 1 .. 1.25 is moved back by one whole texture to 0 .. 0.25.
    SplitRepeatingQuad(Tiled(1, 1, 0.25f), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0].corners[1].x, 3, 1e-5f) << "three quarters of the width show u 0.25 .. 1";
    EXPECT_NEAR(out[0].uv[0].x, 0.25f, 1e-6f);
    EXPECT_NEAR(out[0].uv[1].x, 1, 1e-6f);
    EXPECT_NEAR(out[1].uv[0].x, 0, 1e-6f);
    EXPECT_NEAR(out[1].uv[1].x, 0.25f, 1e-6f);
    EXPECT_EQ(out[1].corners[2], (Vec3{4, 2, 0}));
}

TEST(RepeatQuads, NegativeAndTwoWayTilingCoversEveryCell) {
    std::vector<Quad> out;
    // u runs -1 .. 1 and v runs -1 .. 2, which is 2 * 3 = 6 cells. Their areas must add up to the
    // quad's 4 * 2 = 8.
    SplitRepeatingQuad(Tiled(2, 3, -1, -1), out);
    EXPECT_EQ(out.size(), 6u);
    float area = 0;
    for (const Quad& q : out) {
        area += (q.corners[1].x - q.corners[0].x) * (q.corners[3].y - q.corners[0].y);
        for (const Vec2& uv : q.uv) {
            EXPECT_GE(uv.x, 0);
            EXPECT_LE(uv.x, 1);
            EXPECT_GE(uv.y, 0);
            EXPECT_LE(uv.y, 1);
        }
    }
    EXPECT_NEAR(area, 8, 1e-4f) << "the pieces tile the quad exactly";
}

TEST(RepeatQuads, TooManyPiecesOrSkewedUvStayWhole) {
    std::vector<Quad> out;
    // 100 * 100 would make 10000 pieces, far over the limit of 256 passed here, so the quad comes
    // out uncut.
    SplitRepeatingQuad(Tiled(100, 100), out, 256);
    EXPECT_EQ(out.size(), 1u);
    Quad skew = Tiled(2, 1);
    // The bottom edge now runs from v = 1 to v = 0.5, so the texture's cells no longer line up
    // with the quad's sides and straight cuts would not fit.
    skew.uv[1] = {2, 0.5f};
    out.clear();
    SplitRepeatingQuad(skew, out);
    EXPECT_EQ(out.size(), 1u);
    out.clear();
    SplitRepeatingQuad(Tiled(2, 1, 3e9f, -3e38f), out); // scrolled past any cell an int can number
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].uv[3].x, 3e9f);
}

} // namespace
