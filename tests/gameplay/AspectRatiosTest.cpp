// The level's top bar against the GUI camera: its four places at the design aspect, and a new
// layout in the frame after the screen changes size.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "gameplay/ZARAspectRatios.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace platform;

namespace {

class AspectRatiosTest : public testing_support::EngineTest {
protected:
    AspectRatiosTest() {
        // Keeps the expected log lines off the test output; the destructor turns them on again,
        // since the switch is shared by the process.
        Log::SetStderr(false);
        engine.Add<PhysicsSystem>();
        // 1400 / 1000 is 1.4, and with a half height of 5 the view is 5 * 1.4 = 7 units wide to
        // each side.
        Screen::SetSize(1400, 1000);
        GameObject* cam = engine.CreateObject("GUICamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        score = Item("ScoreStat", true, 2);
        options = Item("OptionsButton", false, 1);
        level = Item("LevelNumber", true, 1.2f);
        health = Item("PlayerHealthBar", true, 3);
    }
    ~AspectRatiosTest() override { Log::SetStderr(true); }

    // The collider's width is what the layout measures an item by; the options button alone gets
    // the 2D kind.
    GameObject* Item(const char* name, bool box3d, float width) {
        GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({0, 0, 2});
        if (box3d)
            o->AddComponent<BoxCollider3D>()->size = {width, 0.5f, 1};
        else
            o->AddComponent<BoxCollider2D>()->size = {width, 0.5f};
        return o;
    }
    GameObject *score = nullptr, *options = nullptr, *level = nullptr, *health = nullptr;
};

TEST_F(AspectRatiosTest, PlacesTheTopBarFromTheEdgesAndTheMiddle) {
    engine.CreateObject("Layout")->AddComponent<ZAR::ZARAspectRatios>();
    Frames(1);
    // 14:10 on a 1400 x 1000 screen: the view is x in [-7, 7], its top at y = 5.
    EXPECT_NEAR(score->transform().position().x, -1, 1e-4f) << "its left edge at the middle";
    // A margin of 0.25 and half the button's width of 1 give -6.25.
    EXPECT_NEAR(options->transform().position().x, -7 + 0.25f + 0.5f, 1e-4f);
    // Half the width of 1.2 is 0.6, which gives 6.15.
    EXPECT_NEAR(level->transform().position().x, 7 - 0.25f - 0.6f, 1e-4f);
    // -5.75 is also the right edge of the options button, whose middle is at -6.25.
    EXPECT_NEAR(health->transform().position().x, -7 + 0.25f + 1, 1e-4f) << "just right of the options button";
    for (GameObject* o : {score, options, level, health}) {
        EXPECT_NEAR(o->transform().position().y, 4.2f, 1e-4f) << o->name;
        EXPECT_EQ(o->transform().position().z, 2) << o->name;
    }
    // The 3D boxes serve only to measure and are switched off after the layout, while the button
    // keeps its 2D box for presses.
    EXPECT_FALSE(score->GetComponent<BoxCollider3D>()->enabled());
    EXPECT_FALSE(level->GetComponent<BoxCollider3D>()->enabled());
    EXPECT_FALSE(health->GetComponent<BoxCollider3D>()->enabled());
    EXPECT_TRUE(options->GetComponent<BoxCollider2D>()->enabled()) << "the options button stays pressable";
}

TEST_F(AspectRatiosTest, AResizeRelaysTheBarInTheNextFrame) {
    auto* layout = engine.CreateObject("Layout")->AddComponent<ZAR::ZARAspectRatios>();
    Frames(2);
    const float before = level->transform().position().x;
    // The height is unchanged, so the half width doubles from 7 to 14 and both edges move out.
    Screen::SetSize(2800, 1000);
    Frames(1);
    EXPECT_EQ(layout->lastScreenWidth, 2800);
    EXPECT_GT(level->transform().position().x, before) << "the right edge moved out";
    EXPECT_LT(options->transform().position().x, -7);
}

TEST_F(AspectRatiosTest, WithoutTheGuiCameraNothingMovesAndItIsLoggedOnce) {
    LogCapture log;
    engine.Destroy(engine.Find("GUICamera"));
    // The camera is really gone after this frame, before the layout starts and looks for it.
    Frames(1);
    engine.CreateObject("Layout")->AddComponent<ZAR::ZARAspectRatios>();
    Frames(2);
    // A resize asks for a new layout, which fails for the same reason and must not log a second
    // line.
    Screen::SetSize(1000, 1000);
    Frames(2);
    EXPECT_EQ(score->transform().position(), (Vec3{0, 0, 2}));
    EXPECT_EQ(log.Count("no camera on an object named \"GUICamera\""), 1);
}

} // namespace
