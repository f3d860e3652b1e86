/*
 * Checks the components that move or fit background objects, stepping an engine and reading
 * positions and sizes back. The movers add their speed once a frame and stand still while the time
 * scale is 0. The orientation and sky components follow the screen size instead, so their tests
 * resize the screen and run a frame before looking again.
 */
#include "SceneryFixture.h"
#include "scenery/BackgroundOrientationHandler.h"
#include "scenery/MoveInsideBounds.h"
#include "scenery/MoveInsideScreen.h"
#include "scenery/MoveSomeSteps.h"
#include "scenery/SkyBG.h"

using namespace platform;

namespace {

using MoversTest = scenery_test::SceneryTest;

TEST_F(MoversTest, MoveSomeStepsGoesBackAndForthInLegsOfItsSteps) {
    GameObject* o = engine.CreateObject("Bob");
    auto* m = o->AddComponent<MoveSomeSteps>();
    // Ten steps of 0.5 make a leg of 5, out and then back. The speed is per frame, and multiples
    // of 0.5 are exact in a float, so the positions can be compared without a tolerance.
    m->speed = {0.5f, 0, 0};
    std::vector<float> xs;
    for (int leg = 0; leg < 4; ++leg) {
        Frames(10);
        xs.push_back(o->transform().position().x);
    }
    EXPECT_EQ(xs, (std::vector<float>{5, 0, 5, 0}));
    Frames(3);
    EXPECT_FLOAT_EQ(o->transform().position().x, 1.5f);
}

TEST_F(MoversTest, NoMoverStepsWhileTheGameIsPaused) {
    GameObject* a = engine.CreateObject("A");
    a->AddComponent<MoveSomeSteps>()->speed = {1, 0, 0};
    GameObject* b = engine.CreateObject("B");
    b->AddComponent<MoveInsideScreen>()->speed = {1, 1, 0};
    MakeBounds({16, 10});
    SpriteRenderer* c = MakeSprite("C");
    c->gameObject().AddComponent<MoveInsideBounds>()->speed = {-1, 0, 0};
    Time::SetTimeScale(0);
    Frames(20);
    Time::SetTimeScale(1);
    for (GameObject* o : {a, b, &c->gameObject()}) EXPECT_EQ(o->transform().position(), Vec3{}) << o->name;
    Frames(1);
    // One unpaused frame moves B by its full speed, so it was the pause that held it before.
    EXPECT_EQ(b->transform().position(), (Vec3{1, 1, 0}));
}

TEST_F(MoversTest, MoveInsideBoundsWrapsOnlyOnceWhollyOutsideAndMovingThatWay) {
    MakeBounds({16, 10}, {1, 0, 0}); // x from -7 to 9; a sprite one unit wide leaves at -7.5 and 9.5
    struct Case {
        const char* what;
        Vec3 start, speed;
        float after; // x after one step
    };
    // The step comes before the check against the limits: from -7 a step of -1 reaches -8, beyond
    // -7.5, and wraps to 9.5, whereas from -6 it reaches -7 and stays there.
    for (Case c : {Case{"leaving left", {-7, 0, 0}, {-1, 0, 0}, 9.5f}, Case{"inside", {-6, 0, 0}, {-1, 0, 0}, -7},
                   Case{"leaving right", {9, 0, 0}, {1, 0, 0}, -7.5f},
                   Case{"outside, coming back", {-20, 0, 0}, {1, 0, 0}, -19},
                   Case{"outside, no x speed", {-20, 0, 0}, {0, 0.5f, 0}, -20}}) {
        SCOPED_TRACE(c.what);
        SpriteRenderer* r = MakeSprite("Moon");
        r->transform().SetPosition(c.start);
        r->gameObject().AddComponent<MoveInsideBounds>()->speed = c.speed;
        Frames(1);
        EXPECT_FLOAT_EQ(r->transform().position().x, c.after);
        engine.Destroy(&r->gameObject());
        Frames(1);
    }
}

TEST_F(MoversTest, TheOrientationFollowsTheScreenAndASquareIsLandscape) {
    GameObject* root = engine.CreateObject("Background");
    // The root stays inactive while its children are made, so both exist by the time the handler
    // starts.
    root->SetActive(false);
    GameObject* portrait = engine.CreateObject("Portrait", &root->transform());
    GameObject* landscape = engine.CreateObject("Landscape", &root->transform());
    root->AddComponent<BackgroundOrientationHandler>();
    struct Case {
        int w, h;
        bool portrait;
    };
    bool first = true;
    // Each case calls for the opposite of the one before, so a handler that stops following the
    // screen fails at the next one.
    for (Case c : {Case{1600, 900, false}, Case{900, 1600, true}, Case{1000, 1000, false}, Case{999, 1000, true},
                   Case{1000, 999, false}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        Screen::SetSize(c.w, c.h);
        if (first) root->SetActive(true); // on creation
        else Frames(1);
        first = false;
        EXPECT_EQ(portrait->activeSelf(), c.portrait);
        EXPECT_EQ(landscape->activeSelf(), !c.portrait);
    }
}

TEST_F(MoversTest, TheSkyCoversTheScreenWhateverScaleItStartsAt) {
    Camera* cam = MakeCamera();
    cam->orthographicSize = 5;
    for (Vec3 start : {Vec3{1, 1, 1}, Vec3{2, 3, 1}, Vec3{0.5f, 0.25f, 1}}) {
        SCOPED_TRACE(start.x);
        // Set again for each start scale, because the previous round left the screen upright.
        Screen::SetSize(1600, 900);
        SpriteRenderer* sky = MakeSprite("Sky", start);
        auto* fit = sky->gameObject().AddComponent<SkyBG>();
        Frames(1);
        // A half height of 5 makes the view 10 high and 10 * 1600 / 900 = 17.8 wide.
        const Vec3 size = sky->bounds().size();
        EXPECT_NEAR(size.x, 10.0f * 1600 / 900, 1e-3);
        EXPECT_NEAR(size.y, 10.0f, 1e-3);
        EXPECT_NEAR(fit->RightMostOfScreen.x - fit->LeftMostOfScreen.x, size.x, 1e-3);
        // A window turned on its side gets covered again.
        Screen::SetSize(900, 1600);
        Frames(1);
        EXPECT_NEAR(sky->bounds().size().x, 10.0f * 900 / 1600, 1e-3);
        EXPECT_NEAR(sky->bounds().size().y, 10.0f, 1e-3);
        engine.Destroy(&sky->gameObject());
        Frames(1);
    }
}

} // namespace
