// The swiping plane over the button fixture's 800x400 screen: the view is 20 world units wide
// (halfScreenDistance W = 20), 40 pixels a unit. Six items 20 units apart, one page each.
#include <cmath>

#include "ButtonFixture.h"
#include "platform/Log.h"
#include "progress/Util.h"
#include "widgets/SwipingPlane.h"
#include "widgets/WorldSelectSwipingPlane.h"

namespace widgets_test {
namespace {

using platform::GameObject;
using platform::KeyCode;

class SwipingPlaneTest : public ButtonTest {
protected:
    SwipingPlaneTest() { Util::isTouchDetected = false; }
    ~SwipingPlaneTest() override { Util::isTouchDetected = false; }

    template <class P = SwipingPlane> P* MakePlane(int items) {
        planeObject = engine.CreateObject("Plane");
        // Out of order on purpose: the plane sorts its items by x.
        for (int i = items - 1; i >= 0; --i) {
            GameObject* item = engine.CreateObject("Page" + std::to_string(i), &planeObject->transform());
            item->SetTag("Item");
            item->transform().SetLocalPosition({20.0f * static_cast<float>(i), 0, 0});
            engine.CreateObject("Highlighter", &item->transform());
        }
        engine.CreateObject("NotAnItem", &planeObject->transform());
        P* p = planeObject->AddComponent<P>();
        engine.Step(kFrame);
        return p;
    }
    // A drag by the plane's own handlers from screen x0 to x1 (pixels) at mid height, then release.
    void Swipe(SwipingPlane& p, float x0, float x1) {
        Move(x0, kCentreY);
        p.OnMouseDown();
        Move((x0 + x1) / 2, kCentreY);
        p.OnMouseDrag();
        Move(x1, kCentreY);
        p.OnMouseDrag();
        p.OnMouseUp();
        engine.Step(kFrame); // the snap starts in the plane's next frame
    }
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Step(kFrame);
    }
    float X() const { return planeObject->transform().position().x; }
    GameObject* planeObject = nullptr;
};

TEST_F(SwipingPlaneTest, ItemsAreTheTaggedChildrenSortedByX) {
    SwipingPlane* p = MakePlane(6);
    ASSERT_EQ(p->ItemCount(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p->GetItemAtIndex(i)->name, "Page" + std::to_string(i));
    EXPECT_EQ(p->GetItemAtIndex(6), nullptr);
    EXPECT_EQ(p->GetItemAtIndex(-1), nullptr);
    EXPECT_FLOAT_EQ(p->HalfScreenDistance(), 20);
}

// Swipe length as a fraction of W, from item 2: the target it snaps to.
TEST_F(SwipingPlaneTest, ReleaseSnapsByTheLengthOfTheSwipe) {
    struct Case {
        float fractionOfW; // positive: finger moves left (the list moves on)
        int target;
    } cases[] = {{0.1f, 2}, {0.2f, 3}, {-0.2f, 1}, {0.8f, 5}, {-0.8f, 0}};
    for (const Case& c : cases) {
        SwipingPlane* p = MakePlane(6);
        p->targetItemIndex = 2;
        float pixels = c.fractionOfW * 20 * 40;
        Swipe(*p, 400 + pixels / 2, 400 - pixels / 2);
        EXPECT_EQ(p->targetItemIndex, c.target) << c.fractionOfW;
        Seconds(1.3f);
        EXPECT_NEAR(X(), -20.0f * static_cast<float>(c.target), 1e-3) << c.fractionOfW;
        EXPECT_EQ(p->currentItemIndex, c.target);
        EXPECT_FALSE(p->isTweening);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(p->GetItemAtIndex(i)->transform().Find("Highlighter")->gameObject().activeSelf(), i == c.target);
        engine.Destroy(planeObject);
        engine.Step(kFrame);
    }
}

TEST_F(SwipingPlaneTest, LongSwipesStopAtTheEnds) {
    SwipingPlane* p = MakePlane(3);
    p->targetItemIndex = 1;
    Swipe(*p, 750, 50); // 17.5 units: four items on, clamped to the last
    EXPECT_EQ(p->targetItemIndex, 2);
    Seconds(1.3f);
    Swipe(*p, 50, 750);
    EXPECT_EQ(p->targetItemIndex, 0);
}

TEST_F(SwipingPlaneTest, TheFirstHalfUnitOfADragDoesNotMoveThePlaneButItsReleaseStillSnaps) {
    SwipingPlane* p = MakePlane(3);
    Seconds(1.3f); // settle on item 0 after nothing
    float before = X();
    Move(400, kCentreY);
    p->OnMouseDown();
    Move(384, kCentreY); // 0.4 units
    p->OnMouseDrag();
    EXPECT_FLOAT_EQ(X(), before);
    Move(360, kCentreY); // 1 unit: past the dead zone, moves by the step since the last point
    p->OnMouseDrag();
    EXPECT_NEAR(X(), before - 0.6f, 1e-4);
    p->OnMouseUp();
    engine.Step(kFrame);
    EXPECT_EQ(p->targetItemIndex, 0);
    EXPECT_TRUE(p->isTweening);
    Seconds(1.3f);
    EXPECT_NEAR(X(), 0, 1e-3);
}

TEST_F(SwipingPlaneTest, ArrowKeysStepOneItemAndRightFromNowhereGoesToTheSecond) {
    SwipingPlane* p = MakePlane(4);
    ASSERT_EQ(p->currentItemIndex, -1);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(p->targetItemIndex, 1);
    EXPECT_TRUE(p->isTweening);
    Key(KeyCode::RightArrow); // held back while the snap runs
    EXPECT_EQ(p->targetItemIndex, 1);
    Seconds(1.3f);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(p->targetItemIndex, 0);
    Seconds(1.3f);
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(p->targetItemIndex, 0);
    EXPECT_NEAR(X(), 0, 1e-3);
}

TEST_F(SwipingPlaneTest, KeysWaitWhileATouchIsDetected) {
    SwipingPlane* p = MakePlane(3);
    Util::isTouchDetected = true;
    Key(KeyCode::RightArrow);
    EXPECT_TRUE(p->isTouchDetected);
    EXPECT_EQ(p->targetItemIndex, 0);
    Util::isTouchDetected = false;
    Key(KeyCode::RightArrow);
    EXPECT_FALSE(p->isTouchDetected);
    EXPECT_EQ(p->targetItemIndex, 1);
}

TEST_F(SwipingPlaneTest, APlaneWithoutItemsIgnoresSwipesAndKeys) {
    SwipingPlane* p = MakePlane(0);
    platform::LogCapture log;
    Swipe(*p, 750, 50);
    Key(KeyCode::RightArrow);
    Key(KeyCode::LeftArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(log.Count("no items"), 1);
    EXPECT_FALSE(p->isTweening);
    EXPECT_EQ(p->currentItemIndex, -1);
}

TEST_F(SwipingPlaneTest, PageArrowsShowOnlyWhereThereIsAPageToGoTo) {
    GameObject* next = engine.CreateObject("NextButton");
    GameObject* prev = engine.CreateObject("PrevButton");
    MakePlane(3);
    Key(KeyCode::RightArrow);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_TRUE(prev->activeSelf());
    Seconds(1.3f);
    Key(KeyCode::RightArrow);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_TRUE(prev->activeSelf());
}

TEST_F(SwipingPlaneTest, TheWorldPlaneSnapsLinearlyInHalfASecond) {
    auto* p = MakePlane<WorldSelectSwipingPlane>(3);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(p->currentItemIndex, 1);
    Seconds(0.3f);
    EXPECT_LT(X(), -5.0f);
    EXPECT_GT(X(), -20.0f);
    Seconds(0.3f);
    EXPECT_NEAR(X(), -20, 1e-3);
    EXPECT_FALSE(p->isTweening);
}

} // namespace
} // namespace widgets_test
