// The scrolling plane's motion: coasting back from past its ends, the flick and its limits, and the
// restored scroll position. The plane is 10 units high; its lower edge may not rise above y = -5.
#include <cmath>

#include "ButtonFixture.h"
#include "platform/Preferences.h"
#include "widgets/ScrollingPlane.h"

namespace widgets_test {
namespace {

using platform::GameObject;

class ScrollingPlaneTest : public ButtonTest {
protected:
    ScrollingPlane* MakePlane() {
        GameObject* bar = engine.CreateObject("BottomBar");
        bar->transform().SetPosition({0, -5, 0});
        planeObject = engine.CreateObject("Plane");
        planeObject->AddComponent<platform::BoxCollider2D>()->size = {20, 10};
        auto* p = planeObject->AddComponent<ScrollingPlane>();
        p->bottomBar = bar;
        engine.Step(kFrame);
        return p;
    }
    // Pointer at screen y (pixels from the bottom) for the plane's handlers; 40 pixels a unit, y 200 is 0.
    void At(float y) { Move(400, y); }
    float Y() const { return planeObject->transform().position().y; }
    GameObject* planeObject = nullptr;
};

TEST_F(ScrollingPlaneTest, PulledBelowItsTopItCoastsByTheReleaseSpeedThenBackATwentiethAFrame) {
    ScrollingPlane* p = MakePlane();
    At(200);
    p->OnMouseDown();
    At(100); // 2.5 units down per frame, two frames
    p->OnMouseDrag();
    At(40);
    p->OnMouseDrag();
    ASSERT_NEAR(Y(), -4, 1e-4);
    p->OnMouseUp(); // gesture: -4 units in 0.04 s, so -2 units a frame
    EXPECT_TRUE(p->IsCoasting());
    EXPECT_NEAR(p->mousePosDiff, -2, 1e-3);
    engine.Step(kFrame);
    EXPECT_NEAR(Y(), -6, 1e-3);
    EXPECT_NEAR(p->mousePosDiff, 6.0f / 20, 1e-4);
    engine.Step(kFrame);
    EXPECT_NEAR(Y(), -5.7f, 1e-3);
    EXPECT_NEAR(p->mousePosDiff, 5.7f / 20, 1e-4);
    Seconds(10);
    EXPECT_NEAR(Y(), 0, 1e-3);
    EXPECT_FALSE(p->IsCoasting());
}

TEST_F(ScrollingPlaneTest, PulledPastItsLowerEndItComesBackToTheBar) {
    ScrollingPlane* p = MakePlane();
    At(200);
    p->OnMouseDown();
    At(280); // 2 units up: the lower edge (-5 + 2) is above the bar
    p->OnMouseDrag();
    p->OnMouseUp();
    EXPECT_TRUE(p->IsCoasting());
    Seconds(10);
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ScrollingPlaneTest, AFlickShootsPastAndSettlesBackByHalf) {
    ScrollingPlane* p = MakePlane();
    p->v3TopPos.y = -100; // a long list: all of this is inside its range
    planeObject->transform().SetPosition({0, -50, 0});
    struct Case {
        float dragPixels;      // the last drag's step, one frame before the release
        bool releaseElsewhere; // released 20 pixels past the last drag point
        float settle;          // c
    } cases[] = {
        {40, true, 2.5f},  // 0.5 units in the frame after the last drag: c = 5 x 0.5
        {4, false, 0.1f},                            // no speed: the whole drag, limited to 0.1
        {-2, false, -0.05f},                         // a drag shorter than 0.1 stays as it is
        {0, false, 0},                               // ended where it began: no move
    };
    for (const Case& c : cases) {
        planeObject->transform().SetPosition({0, -50, 0});
        At(200);
        p->OnMouseDown();
        engine.Step(kFrame);
        At(200 + c.dragPixels);
        p->OnMouseDrag();
        float p0 = Y();
        if (c.releaseElsewhere) At(200 + c.dragPixels + 20);
        p->OnMouseUp();
        EXPECT_FALSE(p->IsCoasting());
        Seconds(0.14f);
        EXPECT_NEAR(Y(), p0 + 2 * c.settle * (0.14f / 0.15f), 1e-3) << c.dragPixels;
        Seconds(0.6f);
        EXPECT_NEAR(Y(), p0 + c.settle, 1e-3) << c.dragPixels;
    }
}

TEST_F(ScrollingPlaneTest, AFlickTakesTheSpeedSinceTheLastDrag) {
    ScrollingPlane* p = MakePlane();
    p->v3TopPos.y = -10000;
    At(0);
    p->OnMouseDown();
    engine.Step(kFrame);
    At(0);
    p->OnMouseDrag();
    engine.Step(kFrame);
    float p0 = Y();
    At(400); // 10 units in the two frames since the last drag: 5 a frame, c = 25
    p->OnMouseUp();
    Seconds(0.8f);
    EXPECT_NEAR(Y(), p0 + 25, 1e-2);
}

TEST_F(ScrollingPlaneTest, ItReopensAtTheSavedScrollPosition) {
    platform::Preferences::SetFloat("lastWorldSelectScrollYPos", 3);
    MakePlane();
    Seconds(0.6f);
    EXPECT_NEAR(Y(), 3, 1e-3);
}

} // namespace
} // namespace widgets_test
