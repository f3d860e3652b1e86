/*
 * Checks small scene effects by running an engine for a counted number of frames: the frame rate
 * meter, timed removal, the particle burst, the turning gem and the test button. Game time
 * advances by the frame length times the time scale, so a scale of 0 runs frames without passing
 * time. Objects that should vanish are held through references that read as false once the object
 * is gone.
 */
#include <cmath>

#include "SceneryFixture.h"
#include "platform/Log.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/HeadlessGui.h"
#include "platform/input/InputSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "scenery/BurstParticleScript.h"
#include "scenery/DestroyOnStart.h"
#include "scenery/FrameRateDisplay.h"
#include "scenery/HUDFPSOLD.h"
#include "scenery/RCGRemoveAfter.h"
#include "scenery/RotatingGemScript.h"
#include "scenery/TestController.h"

using namespace platform;

namespace {

using EffectsTest = scenery_test::SceneryTest;

TEST_F(EffectsTest, TheFrameRateMeterKeepsItsLastValueWhilePaused) {
    FrameRateDisplay* display = FrameRateDisplay::Install(true);
    auto* meter = display->GetComponent<HUDFPSOLD>();
    ASSERT_NE(meter, nullptr);
    Frames(26); // 25 frames of 0.02 s fill the first half-second interval
    EXPECT_EQ(meter->totalFPSCounted, 1);
    EXPECT_NEAR(meter->lastFPS, 50, 0.01);
    EXPECT_NEAR(meter->minFPS, 50, 0.01) << "the first interval lowers the minimum from 5550";
    EXPECT_NEAR(meter->maxFPS, 50, 0.01);
    EXPECT_EQ(display->Text(), "FPS 50 (min 50, max 50)");

    Time::SetTimeScale(0);
    // Paused frames have no length, so dividing by it would make the sum infinite or NaN; the
    // checks below require the meter to leave them out.
    Frames(100);
    Time::SetTimeScale(1);
    EXPECT_EQ(meter->totalFPSCounted, 1);
    EXPECT_TRUE(std::isfinite(meter->accum));
    EXPECT_NEAR(meter->lastFPS, 50, 0.01);
    EXPECT_EQ(display->Text(), "FPS 50 (min 50, max 50)");

    // Slower frames after the pause: a new minimum.
    engine.Run(40, 0.04f);
    // 40 frames of 0.04 s make 1.6 s, enough for at least two more half-second intervals, and 1 /
    // 0.04 is 25.
    EXPECT_GE(meter->totalFPSCounted, 3);
    EXPECT_NEAR(meter->minFPS, 25, 0.01);
    EXPECT_NEAR(meter->maxFPS, 50, 0.01);

    // One meter for the whole run, through scene loads.
    EXPECT_EQ(FrameRateDisplay::Install(false), display);
    EXPECT_FALSE(display->shown);
    EXPECT_TRUE(display->gameObject().survivesSceneLoad());
}

TEST(FrameRateDisplayKey, F3ShowsAndHidesTheMeterWindow) {
    Engine engine;
    InputSystem& input = engine.Add<InputSystem>();
    HeadlessGui gui;
    GuiSystem& guiSystem = engine.Add<GuiSystem>(&gui);
    FrameRateDisplay* display = FrameRateDisplay::Install(false);
    auto shows = [&] {
        for (const auto& r : gui.LastPass())
            if (r.kind == HeadlessGui::Record::Kind::Label && r.text.rfind("FPS", 0) == 0) return true;
        return false;
    };
    engine.Run(30, 0.02f);
    EXPECT_FALSE(shows());
    // Each round sends the press and the release in separate frames, so the next round counts as a
    // new press and toggles the window again.
    for (bool expected : {true, false, true}) {
        input.QueueKey(KeyCode::F3, true);
        engine.Run(1, 0.02f);
        input.QueueKey(KeyCode::F3, false);
        engine.Run(1, 0.02f);
        EXPECT_EQ(display->shown, expected);
        EXPECT_EQ(shows(), expected);
    }
    (void)guiSystem;
}

TEST_F(EffectsTest, RemoveAfterCountsGameTimeOnly) {
    GameObject* o = engine.CreateObject("Spark");
    o->AddComponent<RCGRemoveAfter>()->removeAfter = 0.5f;
    const ObjectRef spark(o);
    Time::SetTimeScale(0);
    Frames(100);
    Time::SetTimeScale(1);
    EXPECT_TRUE(spark);
    Frames(20); // 0.4 s
    EXPECT_TRUE(spark);
    // Ten more frames bring the game time to 0.6 s, past the limit of 0.5; the 100 paused frames
    // counted for nothing.
    Frames(10);
    EXPECT_FALSE(spark);

    GameObject* aid = engine.CreateObject("EditorAid");
    aid->AddComponent<DestroyOnStart>();
    const ObjectRef gone(aid);
    Frames(1);
    EXPECT_FALSE(gone);
}

TEST_F(EffectsTest, ABurstStartedAgainStopsItsDurationAfterTheSecondStart) {
    GameObject* o = engine.CreateObject("Burst");
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->sortingLayerName = "Default";
    auto* burst = o->AddComponent<BurstParticleScript>();
    Frames(1);
    EXPECT_FALSE(ps->isEmitting()) << "stopped before its first frame";
    EXPECT_EQ(ps->sortingLayerName, "ParticleLayer");
    burst->Start(1.0f);
    Frames(25); // 0.5 s
    burst->Start(1.0f);
    // A stop left over from the first start would fall due at 1.0 s and end the emission before
    // this check, which is only 0.7 s after the second start.
    Frames(35); // 1.2 s after the first start
    EXPECT_TRUE(ps->isEmitting());
    Frames(20); // 1.1 s after the second
    EXPECT_FALSE(ps->isEmitting());
}

TEST_F(EffectsTest, TheGemTurnsByFrameNotByTime) {
    GameObject* o = engine.CreateObject("Gem");
    o->AddComponent<RotatingGemScript>()->turnSpeed = 10;
    engine.Run(3, 0.1f);
    // Three frames at 10 degrees each give 30; scaling by the 0.1 s frame time would give 3.
    EXPECT_NEAR(o->transform().localEulerAngles().z, 30, 1e-3);
}

TEST_F(EffectsTest, TheTestButtonOpensTheConsentDialogByItsTemplateName) {
    GameObject* o = engine.CreateObject("TestButtonHandler");
    auto* t = o->AddComponent<TestController>();
    {
        LogCapture log;
        t->OnClick(0); // no dialog template yet: logged, nothing made
        EXPECT_FALSE(log.Lines().empty());
    }
    files->Add("templates/GDPRDialogController.json", R"({"object": {"name": "ConsentDialog"}})");
    // The template file and the object it makes have different names, so finding ConsentDialog
    // shows that this template was used.
    t->OnClick(2);
    Frames(1);
    EXPECT_NE(engine.Find("ConsentDialog"), nullptr);
}

} // namespace
