/*
 * Drives the plain title, its quit dialog, the message dialog, the signup window and the touch
 * zones through queued input and a headless GUI, then reads the state they leave. Title tests load
 * scenes and templates from the source assets and press keys, so focus, dialog and scene change
 * are tested together. The signup and touch tests build their few objects by hand on the bare
 * fixture. Input is taken in by a frame, so a queued key, touch or press needs a step before its
 * effect can be checked.
 */
#include "ScreenFixture.h"
#include "ServiceProcess.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/gui/GuiSystem.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/gui/HeadlessGui.h"
#include "platform/render/StyledText.h"
#include "platform/web/ServiceEndpoint.h"
#include "screens/PlainTitleScreenController.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"
#include "widgets/TouchControl.h"

using namespace platform;

namespace {

// The plain title scene (kept beside the real title) and the game's dialog templates.
class TitleTest : public ScreenTest {
protected:
    TitleTest() {
        engine.SetAssetRoot(NR_SOURCE_ASSETS);
        // Stored before the scene loads, so that the title finds a consent answer from its first
        // frame.
        Preferences::SetString("GDPR_npa", "pa");
        engine.LoadScene("PlainTitleScene");
        Frames(2);
        title = engine.FindObjectOfType<PlainTitleScreenController>();
    }
    // Press and release go into separate frames, so a later press of the same key is a new one. A
    // call runs two frames, 0.04 s.
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Step(kFrame);
    }
    YesNoDialogController* Quit() const { return title->QuitDialog(); }
    PlainTitleScreenController* title = nullptr;
};

TEST_F(TitleTest, PlayHasTheFocusAndEnterGoesThroughTheLoadingScreenIntoTheGame) {
    ASSERT_TRUE(title);
    ButtonController* nav = title->GetComponent<ButtonController>();
    ASSERT_TRUE(nav);
    ASSERT_TRUE(nav->activeButton);
    EXPECT_EQ(nav->activeButton->gameObject().name, "PlayButton");
    Key(KeyCode::DownArrow);
    EXPECT_EQ(nav->activeButton->gameObject().name, "ConsentButton");
    Seconds(0.3f);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(nav->activeButton->gameObject().name, "PlayButton");
    Key(KeyCode::Return);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");
    // The loading screen counts several frames before it starts its load, so the two frames of the
    // key press end here and not yet in the game.
    EXPECT_EQ(engine.CurrentSceneName(), "LoadingScene");
}

TEST_F(TitleTest, BackAsksBeforeQuittingAndNoStays) {
    ASSERT_TRUE(Quit());
    EXPECT_FALSE(Quit()->IsVisible());
    Key(KeyCode::Escape);
    ASSERT_TRUE(Quit()->IsVisible());
    EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), Quit());
    ButtonController* dialogNav = Quit()->GetComponent<ButtonController>();
    ASSERT_TRUE(dialogNav);
    EXPECT_EQ(dialogNav->activeButton->gameObject().name, "NoButton") << "the safe answer has the focus";
    Key(KeyCode::Return);
    EXPECT_FALSE(Quit()->IsVisible());
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_EQ(engine.CurrentSceneName(), "PlainTitleScene") << "Enter on the dialog did not also press Play";

    // Back on the dialog answers No too; Back again asks again.
    Seconds(0.6f);
    Key(KeyCode::Escape);
    ASSERT_TRUE(Quit()->IsVisible());
    Key(KeyCode::Escape);
    EXPECT_FALSE(Quit()->IsVisible());
    EXPECT_FALSE(engine.QuitRequested());

    // The pad's B is Back as well.
    Seconds(0.6f);
    input.QueueJoystickButton(0, 1, true);
    engine.Step(kFrame);
    input.QueueJoystickButton(0, 1, false);
    engine.Step(kFrame);
    EXPECT_TRUE(Quit()->IsVisible());
}

TEST_F(TitleTest, QuitAndYesLeaves) {
    title->AskToQuit();
    Frames(1);
    ButtonController* dialogNav = Quit()->GetComponent<ButtonController>();
    // The focus starts on No, and Left moves it to Yes, so quitting takes a deliberate move before
    // Enter.
    Key(KeyCode::LeftArrow);
    EXPECT_EQ(dialogNav->activeButton->gameObject().name, "YesButton");
    Key(KeyCode::Return);
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(TitleTest, TheMessageDialogTemplateHidesOnEnterAndRecordsItself) {
    GameObject* o = engine.Instantiate(*engine.LoadTemplate("MessageDialog"));
    auto* d = o->GetComponent<GenericDialogController>();
    ASSERT_TRUE(d);
    // The template hides itself in its first frame, so Show is called after that frame and not
    // before it.
    Frames(1);
    EXPECT_FALSE(o->activeSelf());
    d->SetText("Saved.");
    d->Show(true, true);
    EXPECT_EQ(d->textField->text, "Saved.");
    Seconds(0.6f);
    Key(KeyCode::Return);
    EXPECT_FALSE(d->IsVisible());
    EXPECT_FALSE(GenericDialogController::isDialogVisible);
}

TEST_F(ScreenTest, TheSignupWindowSendsTheTypedAddressOnce) {
    testing_support::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ServiceEndpoint::Current().SetBaseUrl(service.BaseUrl());
    HeadlessGui gui;
    engine.Add<GuiSystem>(&gui);
    ScreenController* s = AddScreen<ScreenController>();
    s->guiScaleVector = {1, 1, 1};
    Frames(1);
    // The first flag draws the window; the second makes the screen ignore its own buttons and
    // outlives the window by a short delay.
    s->shouldShowSignupPopUp = s->isSignupPopUpOpen = true;
    Frames(1);
    const auto* window = gui.Find("Signup");
    ASSERT_TRUE(window);
    bool labelled = false;
    for (const auto& r : gui.LastPass()) labelled |= r.text == ScreenController::kSignupText;
    EXPECT_TRUE(labelled);
    LogCapture log;
    gui.Type("field0", "wing@example.com");
    gui.Press("Sign me up!");
    Frames(1);
    EXPECT_FALSE(s->shouldShowSignupPopUp);
    EXPECT_TRUE(s->isSignupPopUpOpen) << "the screen still ignores its buttons for 0.2 s";
    // The answer comes from another process, so this waits by wall time and sleeps between frames.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("RegisterEmail ok"); }));
    Seconds(0.25f);
    EXPECT_FALSE(s->isSignupPopUpOpen);
    const auto rows = service.ListSignups();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].starts_with("wing@example.com\thopper_lane"));
}

TEST_F(ScreenTest, CancelClosesTheSignupWindowAndSendsNothing) {
    HeadlessGui gui;
    engine.Add<GuiSystem>(&gui);
    ScreenController* s = AddScreen<ScreenController>();
    s->guiScaleVector = {1, 1, 1};
    Frames(1);
    s->shouldShowSignupPopUp = s->isSignupPopUpOpen = true;
    Frames(1);
    LogCapture log;
    // An address is typed first, so that Cancel has something to hold back.
    gui.Type("field0", "wing@example.com");
    gui.Press("Cancel");
    Frames(1);
    EXPECT_FALSE(s->shouldShowSignupPopUp);
    // One more pass before looking, as the pass that took the press may still have drawn the
    // window.
    Frames(1);
    EXPECT_FALSE(gui.Find("Signup")) << "no longer drawn";
    Seconds(0.25f);
    EXPECT_FALSE(s->isSignupPopUpOpen);
    EXPECT_FALSE(log.Contains("RegisterEmail"));
}

TEST_F(ScreenTest, TouchZonesPublishTheirFlags) {
    GameObject* guiCam = engine.CreateObject("GUICamera");
    guiCam->transform().SetPosition({0, 0, -10});
    guiCam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* control = engine.CreateObject("Touch");
    GameObject* left = engine.CreateObject("Left", &control->transform());
    left->AddComponent<platform::BoxCollider3D>()->size = {3, 3, 3};
    TouchControl* t = control->AddComponent<TouchControl>();
    t->guiLeft = left;
    Frames(1);
    const Vec3 at = left->transform().position();
    // The box is 3 wide, so its centre at 3.5 from the corner leaves 3.5 - 1.5 = 2 free on the
    // left; the height works out the same.
    EXPECT_NEAR(at.x - t->bottomLeftPosition.x, 3.5f, 1e-4f);
    EXPECT_NEAR(at.y - t->bottomLeftPosition.y, 3.5f, 1e-4f);
    // Touches are queued in screen coordinates, so the zone's world position is converted by the
    // camera that looks at it.
    const Vec3 screen = guiCam->GetComponent<Camera>()->WorldToScreenPoint(at);
    input.QueueTouch(1, screen.x, screen.y, TouchPhase::Began);
    engine.Step(kFrame);
    EXPECT_TRUE(t->moveLeft);
    EXPECT_FALSE(t->isFiring);
    input.QueueTouch(1, screen.x, screen.y, TouchPhase::Ended);
    // One step takes in the end of the touch and a second lets the flag be cleared.
    engine.Step(kFrame);
    engine.Step(kFrame);
    EXPECT_FALSE(t->moveLeft) << "cleared every frame";
}

} // namespace
