/*
 * Takes the various buttons through press, hold, move and release, and checks the order and timing
 * of their reports along with the layers they show or hide. Expectations on time are brackets
 * around a delay, because things happen on frames of 0.02 s and not at exact instants. Where a
 * button acts after its bounce, the test runs on past the 0.2 s before reading the record.
 */
#include "ButtonFixture.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/TextMesh.h"
#include "widgets/CloseDialogButton.h"
#include "widgets/InfoButton.h"
#include "widgets/RubberButton.h"
#include "widgets/ToggleButton.h"
#include "widgets/UndoButton.h"

using namespace platform;
using namespace widgets_test;

namespace {

class DoneRubber : public RubberButton {
    NR_COMPONENT(DoneRubber, RubberButton)
public:
    // Records the time in hundredths of a second, so 0.34 s is written as "Done 34" and a test can
    // read back when the bounce ended.
    void DoneZoomOut() override { Calls().push_back("Done " + std::to_string(std::lround(Time::time() * 100))); }
};
void DoneRubber::Reflect(TypeBuilder<DoneRubber>&) {}

using Strings = std::vector<std::string>;

class FakeDialog : public Component {
    NR_COMPONENT(FakeDialog, Component)
public:
    void HideWithoutAnimation() { Calls().push_back("Dialog.HideWithoutAnimation"); }
};
// Registered by name, so a sender can reach the method without knowing this type.
void FakeDialog::Reflect(TypeBuilder<FakeDialog>& b) { b.Message<&FakeDialog::HideWithoutAnimation>("HideWithoutAnimation"); }

} // namespace

TEST_F(ButtonTest, AFreeStandingRubberButtonReportsClickAtThePressPreClickAtTheReleaseAndActs02sLater) {
    auto* b = MakeButton<DoneRubber>("Play");
    Press();
    EXPECT_EQ(Calls(), (Strings{"Click Play"}));
    Release();
    const float released = Time::time();
    EXPECT_EQ(Calls(), (Strings{"Click Play", "PreClick Play"}));
    EXPECT_TRUE(b->mIsClicked);
    Seconds(0.14f); // the bounce has begun: larger than at rest
    EXPECT_GT(b->transform().localScale().x, 1.0f);
    Seconds(0.1f);
    // 0.2 s after the release, to the next frame (the 0.05 s steps fall between frames of 0.02 s).
    ASSERT_EQ(Calls().size(), 3u);
    // Skips the five characters of "Done " and reads the time behind them.
    const long done = std::stol(Calls()[2].substr(5));
    // The end may fall up to two frames late: after a release at 0.50 s, 70 to 74 are accepted.
    EXPECT_GE(done, std::lround((released + 0.2f) * 100));
    EXPECT_LE(done, std::lround((released + 0.2f + 2 * kFrame) * 100));
    EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(b->transform().localScale().z, 1.0f);
}

TEST_F(ButtonTest, AButtonOnAPlaneHandsThePlaneEveryEventAndReportsNothingAtThePress) {
    GameObject* planeObject = engine.CreateObject("Plane");
    auto* plane = planeObject->AddComponent<RecordingPlane>();
    auto* b = MakeButton<DoneRubber>("Level1");
    b->mContainerPlane = plane;
    Press();
    // Four pixels are 0.1 units, enough for a drag event but still within a valid click.
    Move(kCentreX + 4, kCentreY);
    Release(kCentreX + 4, kCentreY);
    Seconds(0.3f);
    // The last entry holds a time that is not fixed, so it is compared with itself here and by its
    // prefix below. What this line proves is the order of the first four and the total of five.
    EXPECT_EQ(Calls(), (Strings{"Plane.Down", "Plane.Drag", "Plane.Up", "PreClick Level1", Calls().back()}));
    EXPECT_EQ(Calls().back().rfind("Done ", 0), 0u);
}

TEST_F(ButtonTest, TheDownStateShowsFromThePressFor015Seconds) {
    auto* b = MakeButton<GenericButton>("Down", {"DownState", "Highlighter"});
    GameObject* down = &b->transform().Find("DownState")->gameObject();
    EXPECT_FALSE(down->activeSelf()) << "hidden on creation";
    EXPECT_FALSE(b->transform().Find("Highlighter")->gameObject().activeSelf());
    Press();
    EXPECT_TRUE(down->activeSelf());
    Seconds(0.1f);
    EXPECT_TRUE(down->activeSelf()) << "still held";
    // 0.18 s after the press, past the 0.15 s. The pointer has not been released, so time alone
    // hides the layer.
    Seconds(0.08f);
    EXPECT_FALSE(down->activeSelf());
}

// Press at the centre, wait, move the pointer by dx pixels and test: the slow rule (pixels, 3 s)
// decides once the quick one (0.5 units, 0.5 s) fails.
struct ValidityCase {
    const char* what;
    float seconds;
    float dxPixels;
    bool valid;
};

TEST_F(ButtonTest, AReleaseIsAClickByTheQuickOrTheSlowRule) {
    // At 40 pixels a unit, 16 pixels are 0.4 units and pass the quick rule. 22 pixels are 0.55
    // units and fail it, then fail the slow rule too, being over its 20 pixels. The last rows show
    // that both slow limits are exclusive: 3 s or 20 pixels exactly is already too much.
    const ValidityCase cases[] = {
        {"at once, in place", kFrame, 0, true},
        {"quick, 0.4 units away", 0.2f, 16, true},
        {"quick, 0.55 units away: the slow rule", 0.2f, 22, false},
        {"2.9 s, 19 pixels", 2.9f, 19, true},
        {"3 s, 19 pixels", 3.0f, 19, false},
        {"2.9 s, 20 pixels", 2.9f, 20, false},
    };
    auto* b = MakeButton<GenericButton>("Probe");
    for (const ValidityCase& c : cases) {
        Press();
        // The move below uses up a frame of its own, so the wait is one shorter: 2.9 s is 144
        // frames here plus that one.
        Seconds(c.seconds - kFrame);
        Move(kCentreX + c.dxPixels, kCentreY); // the last frame of the wait
        EXPECT_EQ(b->IsValidClick(), c.valid) << c.what << " at " << Time::time();
        // Ends this press, so that the next case begins with a new one.
        Release(kCentreX + c.dxPixels, kCentreY);
    }
}

TEST_F(ButtonTest, ALongDragLeavesTheDecisionToTheSlowRule) {
    // Half the view's height is now 200 units over 200 pixels, so pixel and unit distances are the
    // same.
    engine.Find("Main Camera")->GetComponent<Camera>()->orthographicSize = 200; // one pixel is a unit
    auto* b = MakeButton<GenericButton>("Dragged");
    // The usual 2 by 2 collider would cover just two pixels at this zoom.
    b->GetComponent<BoxCollider2D>()->size = {20, 20};
    engine.Step(kFrame);
    Press();
    Move(kCentreX + 60, kCentreY); // 60 units out
    LogCapture log;
    Move(kCentreX, kCentreY);      // and back, all within 0.5 s
    // The excursion of 60 units has spoiled the quick rule for this press, even with the pointer
    // back at its start. The slow rule looks at where the pointer is now and accepts it.
    EXPECT_TRUE(b->IsValidClick()) << "back in place on the screen";
    // This log line is written when the slow rule is consulted, which is how the test knows which
    // rule decided.
    EXPECT_TRUE(log.Contains("GenericButton newScreenPosition=")) << log.Joined();
    log.Clear();
    Move(kCentreX + 0.2f, kCentreY);
    EXPECT_TRUE(b->IsValidClick());
    Release();
    // A new press forgets the earlier excursion, so a small move is again settled by the quick
    // rule.
    Press();
    log.Clear();
    Move(kCentreX + 0.2f, kCentreY);
    EXPECT_TRUE(b->IsValidClick());
    EXPECT_FALSE(log.Contains("GenericButton newScreenPosition=")) << "a short press passes the quick rule";
}

TEST_F(ButtonTest, AToggleReportsEveryReleaseButFlipsOnlyOnAValidOne) {
    auto* t = MakeButton<ToggleButton>("Music", {"On", "Off"});
    GameObject* on = &t->transform().Find("On")->gameObject();
    GameObject* off = &t->transform().Find("Off")->gameObject();
    // Starts from off, so the flip caused by the tap shows as on.
    t->SetIsOn(false);
    Tap();
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    // One report comes from the press and one from the release.
    EXPECT_EQ(Calls(), (Strings{"Click Music", "Click Music"}));

    Calls().clear();
    Press();
    Seconds(3.2f);
    // 3.2 s and 30 pixels exceed both slow limits, yet the pointer is still on the collider, whose
    // edge is 40 pixels out. The release is reported, but nothing flips.
    Release(kCentreX + 30, kCentreY); // too slow and too far: not a click
    EXPECT_FALSE(t->mIsClicked);
    EXPECT_TRUE(t->IsOn());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(Calls(), (Strings{"Click Music", "Click Music"}));
}

TEST_F(ButtonTest, KeysActivateLikeAReleaseWithoutTheValidityTest) {
    auto* rubber = MakeButton<DoneRubber>("Rubber");
    auto* toggle = MakeButton<ToggleButton>("Toggle", {"On", "Off"});
    GameObject* planeObject = engine.CreateObject("Plane");
    // The toggle alone gets a plane, so "Plane.Up" in the record can come from no other button.
    toggle->mContainerPlane = planeObject->AddComponent<RecordingPlane>();
    rubber->HandleKeyDownFromNonTouch();
    toggle->HandleKeyDownFromNonTouch();
    EXPECT_TRUE(toggle->IsOn());
    Seconds(0.24f);
    // Stops before the indexing below if a report is missing.
    ASSERT_EQ(Calls().size(), 4u);
    EXPECT_EQ(Calls()[0], "PreClick Rubber");
    EXPECT_EQ(Calls()[1], "Plane.Up");
    EXPECT_EQ(Calls()[2], "Click Toggle");
    // The rubber button's action comes last, though its key came first, because it waits for the
    // bounce.
    EXPECT_EQ(Calls()[3].rfind("Done ", 0), 0u);
}

TEST_F(ButtonTest, AnInfoButtonLightsUpAndReportsTheClick025sAfterAValidRelease) {
    auto* info = MakeButton<InfoButton>("Info", {"DownState", "Highlighter"});
    info->mContainerPlane = engine.CreateObject("Plane")->AddComponent<RecordingPlane>();
    Calls().clear();
    Press();
    EXPECT_FALSE(info->transform().Find("DownState")->gameObject().activeSelf()) << "hidden at once";
    Release();
    // 0.22 s is still short of the 0.25 s delay, and the further 0.06 s carries it past, so the
    // report is bracketed between the two checks.
    Seconds(0.22f);
    EXPECT_EQ(Calls(), (Strings{"Plane.Down", "Plane.Up", "PreClick Info"}));
    Seconds(0.06f);
    EXPECT_EQ(Calls().back(), "Click Info");
    EXPECT_TRUE(info->transform().Find("Highlighter")->gameObject().activeSelf());
}

TEST_F(ButtonTest, AlwaysValidButtonsActAfterAnyRelease) {
    auto* undo = MakeButton<UndoButton>("Undo");
    LogCapture log;
    Press();
    Seconds(4);
    // 4 s and 100 pixels break both rules, and the pointer has left the collider as well, but this
    // button still has to act.
    Release(kCentreX + 100, kCentreY);
    Seconds(0.3f);
    EXPECT_TRUE(undo->mIsClicked);
    EXPECT_TRUE(log.Has("UndoButton:DoneZoomOut"));
}

TEST_F(ButtonTest, BeforeItsFirstFrameAButtonShowsItsLabelAndFindsTheScreenController) {
    GameObject* screen = engine.CreateObject("ScreenController");
    auto* handler = screen->AddComponent<RecordingController>();
    // Built by hand because MakeButton assigns a controller and steps at once, which would leave
    // neither the lookup nor the label to test.
    GameObject* o = engine.CreateObject("Labelled");
    GameObject* text = engine.CreateObject("Text", &o->transform());
    auto* mesh = text->AddComponent<TextMesh>();
    o->AddComponent<BoxCollider2D>()->size = {2, 2};
    auto* b = o->AddComponent<GenericButton>();
    b->mLabel = "PLAY";
    engine.Step(kFrame);
    EXPECT_EQ(mesh->text, "PLAY");
    // The fixture has a recording controller too, on an object named "Controller". Getting this
    // handler shows that the one on "ScreenController" was chosen.
    EXPECT_EQ(b->mController.Get(), handler);
    b->SetText("AGAIN");
    EXPECT_EQ(mesh->text, "AGAIN");
    EXPECT_TRUE(b->HandleTabbingLeft());
    EXPECT_FALSE(b->HandleTabbingRight()) << "the default answer";
    b->mController = nullptr;
    // With no controller to ask, the move counts as not handled.
    EXPECT_FALSE(b->HandleTabbingLeft());
}

TEST_F(ButtonTest, DisablingShowsTheDisabledLayerAndTouchStillWorks) {
    auto* b = MakeButton<GenericButton>("Locked", {"DisabledState"});
    GameObject* layer = &b->transform().Find("DisabledState")->gameObject();
    b->Enable(false);
    EXPECT_FALSE(b->IsEnabled());
    EXPECT_TRUE(layer->activeSelf());
    // Being disabled does not block the pointer: the press is still reported.
    Tap();
    EXPECT_EQ(Calls(), (Strings{"Click Locked"}));
    b->Enable(true);
    EXPECT_FALSE(layer->activeSelf());
}

TEST_F(ButtonTest, AFingerPressesAButtonAsTheMouseDoes) {
    MakeButton<DoneRubber>("Touched");
    // A finger id other than 0 shows that the press does not depend on being the first finger.
    input.QueueTouch(3, kCentreX, kCentreY, TouchPhase::Began);
    engine.Step(kFrame);
    input.QueueTouch(3, kCentreX, kCentreY, TouchPhase::Ended);
    engine.Step(kFrame);
    Seconds(0.3f);
    ASSERT_EQ(Calls().size(), 3u);
    EXPECT_EQ(Calls()[0], "Click Touched");
    EXPECT_EQ(Calls()[1], "PreClick Touched");
}

TEST_F(ButtonTest, TheCloseButtonHidesItsDialogOnceTheBounceIsOverAndKeysPressIt) {
    GameObject* dialog = engine.CreateObject("OptionsDialog");
    dialog->AddComponent<FakeDialog>();
    auto* close = MakeButton<CloseDialogButton>("CloseButton");
    close->dialog = dialog;
    Tap();
    // The tap alone must leave the dialog open; it closes after the bounce.
    EXPECT_TRUE(dialog->activeSelf());
    Seconds(0.24f);
    EXPECT_EQ(Calls(), (Strings{"Click CloseButton", "PreClick CloseButton", "Dialog.HideWithoutAnimation"}));
    EXPECT_FALSE(dialog->activeSelf());

    Calls().clear();
    // No release follows, so the press's report is the single entry.
    close->HandleKeyDownFromNonTouch(); // a press: reported at once, like a free-standing button's
    EXPECT_EQ(Calls(), (Strings{"Click CloseButton"}));
}
