/*
 * Drives the generic and the yes/no dialog through a whole engine, frame by frame, and checks what
 * is drawn, what is recorded as visible and what keys and buttons do. Each test gets its own
 * engine from the fixture, builds dialogs with MakeDialog, and runs a frame so that they start
 * before it shows, hides or clicks them. The record of the visible dialog is static and the call
 * list is shared, so the fixture resets both before each test. Closing messages reach that list
 * through a listener on the tagged screen object.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "Recorder.h"
#include "dialogs/GenericDialogController.h"
#include "dialogs/YesNoDialogController.h"
#include "generated/RegisterFolders.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StyledText.h"
#include "platform/setup/EngineServices.h"
#include "platform/tween/Tween.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;
using testing_support::Calls;

namespace {

class DialogListener : public Component {
    NR_COMPONENT(DialogListener, Component)
public:
    // The parameter is cut to a whole number, so a functionParameter of 7 is recorded as
    // "DialogClosed 7".
    void DialogClosed(float p) { Calls().push_back("DialogClosed " + std::to_string(static_cast<int>(p))); }
};
// Ties the method to the name under which dialogs send their closing message.
void DialogListener::Reflect(TypeBuilder<DialogListener>& b) { b.Message<&DialogListener::DialogClosed>("DialogClosed"); }

class DialogTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    DialogTest() {
        RegisterFolders();
        // The process id and the test's name keep tests that run at the same time out of each
        // other's preferences.
        dir = std::filesystem::temp_directory_path() /
              ("nr_dialogs_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An earlier process with the same id may have left a directory behind, and its stored
        // values would leak into this test.
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        Screen::SetSize(800, 400);
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        // From here a size of 5 shows y from -5 to 5, so a dialog resting at y = 20 is out of
        // view.
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        GameObject* screen = engine.CreateObject("Screen");
        screen->SetTag("GameController");
        screen->AddComponent<DialogListener>();
        // These statics outlive an engine: a test that ended with a dialog shown would leave the
        // next one a pointer to a destroyed object.
        GenericDialogController::isDialogVisible = false;
        GenericDialogController::currentlyVisibleDialog = nullptr;
        Calls().clear();
    }
    ~DialogTest() override { std::filesystem::remove_all(dir); }

    // A dialog at (0, 0, 5) scaled 2, with a drawn child "Text" and a drawn backdrop; not yet started.
    template <class T> T* MakeDialog(const std::string& name, bool sliding = false, bool navigator = false) {
        GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition({0, 20, 5});
        o->transform().SetLocalScale({2, 2, 2});
        o->AddComponent<SpriteRenderer>();
        GameObject* text = engine.CreateObject("Text", &o->transform());
        text->AddComponent<StyledText>();
        T* d = o->AddComponent<T>();
        // Must be set before the first frame, in which the dialog starts: a plain dialog hides
        // itself there, a sliding one stays drawn.
        d->useSlidingAnimation = sliding;
        if (navigator) o->AddComponent<ButtonController>();
        return d;
    }
    GenericButton* MakeButton(GenericDialogController* d, const std::string& name) {
        GameObject* b = engine.CreateObject(name, &d->transform());
        GenericButton* button = b->AddComponent<GenericButton>();
        // Clicks go to this controller, so the button answers to the dialog without any lookup.
        button->mController = d;
        return button;
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    // Adding a half rounds to the nearest frame, since the cast alone would drop one when the
    // division falls just short: 0.3 s gives about 15.5, cut to 15 frames.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Press and release each get a frame of their own, so two frames have passed on return.
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Step(kFrame);
    }
    // Differs from IsVisible: a sliding dialog that was hidden is no longer visible but still
    // drawn. The dialog needs a child "Text", which MakeDialog gives it.
    static bool Drawn(GenericDialogController* d) {
        return d->gameObject().activeSelf() && d->GetComponent<SpriteRenderer>()->enabled() &&
               d->transform().Find("Text")->gameObject().GetComponent<StyledText>()->enabled();
    }

    std::filesystem::path dir;
    Engine engine;
    // Members are built in the order they are declared, so the engine exists when the services are
    // added, and both are ready before the constructor's body runs.
    InputSystem& input = AddEngineServices(engine);
};

TEST_F(DialogTest, ADialogIsHiddenFromItsFirstFrameAndShownWithItsText) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Message");
    // The first frame both hides the dialog and finds its text field; SetText comes after it.
    Frames(1);
    EXPECT_FALSE(Drawn(d));
    EXPECT_FALSE(d->IsVisible());
    ASSERT_TRUE(d->textField);
    d->SetText("Hello");
    d->Show(true, false);
    EXPECT_TRUE(Drawn(d));
    EXPECT_TRUE(GenericDialogController::isDialogVisible);
    EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), d);
    EXPECT_EQ(d->textField->text, "Hello");
}

TEST_F(DialogTest, APopInWithoutAdjustingKeepsPlaceAndSizeAndWithItGrowsAtTheCentre) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Message");
    Frames(1);
    d->Show(true, false);
    Frames(1);
    EXPECT_EQ(d->transform().position(), (Vec3{0, 20, 5}));
    EXPECT_EQ(d->transform().localScale(), (Vec3{2, 2, 2}));
    // Hides at once, so the second Show starts from a hidden dialog.
    d->HideWithoutAnimation();

    d->Show(true, true);
    EXPECT_EQ(d->transform().localScale(), (Vec3{0, 0, 0}));
    // (400, 200) is the middle of the 800 x 400 screen, taken one unit in front of the camera.
    const Vec3 centre = Camera::main()->ScreenToWorldPoint({400, 200, 1});
    EXPECT_NEAR(d->transform().position().x, centre.x, 1e-4f);
    EXPECT_NEAR(d->transform().position().z, centre.z, 1e-4f);
    // After a quarter of a second the scale must lie strictly between 0 and its own 2; by 0.55 s
    // the growth is over.
    Seconds(0.25f);
    EXPECT_GT(d->transform().localScale().x, 0.1f);
    EXPECT_LT(d->transform().localScale().x, 1.9f);
    Seconds(0.3f);
    EXPECT_NEAR(d->transform().localScale().x, 2.0f, 1e-4f);
}

TEST_F(DialogTest, HidingOneDialogClearsTheRecordOfAnother) {
    GenericDialogController* a = MakeDialog<GenericDialogController>("A");
    GenericDialogController* b = MakeDialog<GenericDialogController>("B");
    Frames(1);
    a->Show(true, false);
    b->Show(true, false);
    EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), b);
    // The record names B at this point, yet hiding A clears it without comparing the two.
    a->Show(false, false);
    EXPECT_FALSE(GenericDialogController::isDialogVisible);
    EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), nullptr);
    EXPECT_TRUE(Drawn(b)) << "B itself stays on screen";
    // The two waits bracket the delayed hide: still drawn after about 0.45 s, gone after about
    // 0.55 s.
    Seconds(0.45f);
    EXPECT_TRUE(Drawn(a)) << "a pop-in stays until its delayed hide";
    Seconds(0.1f);
    EXPECT_FALSE(Drawn(a));
}

TEST_F(DialogTest, ShowingAgainWithinTheHideDelayCancelsThePendingHide) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Message");
    Frames(1);
    d->Show(true, false);
    Seconds(0.1f);
    d->Show(false, false);
    Seconds(0.2f);
    d->Show(true, false);
    // Long enough for the first hide to have fired if the second Show had left it pending.
    Seconds(1);
    EXPECT_TRUE(Drawn(d));
    EXPECT_TRUE(d->IsVisible());
    EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), d);
}

TEST_F(DialogTest, EnterHidesTheRecordedDialogAtOnceWhenItHasNoNavigator) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Message");
    Frames(1);
    d->Show(true, false);
    Frames(1);
    // The key is queued by hand instead of through Key, so the checks see the very frame of the
    // press.
    input.QueueKey(KeyCode::Return, true);
    engine.Step(kFrame);
    EXPECT_FALSE(Drawn(d));
    EXPECT_FALSE(GenericDialogController::isDialogVisible);
}

TEST_F(DialogTest, ADialogWithANavigatorLeavesEnterToItsFocusedButton) {
    YesNoDialogController* d = MakeDialog<YesNoDialogController>("Question", false, true);
    d->dialogClosedFunction.targetTag = "GameController";
    d->dialogClosedFunction.functionParameter = 7;
    GenericButton* yes = MakeButton(d, "YesButton");
    MakeButton(d, "NoButton");
    // Stands in for the navigator's focus; Enter then clicks this button, which sets the answer
    // and sends the message.
    d->activeButton = yes;
    Frames(1);
    EXPECT_TRUE(d->hasButtonController);
    d->Show(true, false, "Quit?");
    Frames(1);
    Key(KeyCode::Return);
    EXPECT_TRUE(d->isYes);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DialogClosed 7"}));
    EXPECT_TRUE(d->IsVisible()) << "the base does not hide the dialog; its receiver does";
}

TEST_F(DialogTest, ASlidingDialogKeepsDrawingWhileItMovesBack) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Slider", true);
    Frames(1);
    EXPECT_TRUE(Drawn(d)) << "a sliding dialog rests out of view, drawn";
    d->Show(true, false);
    Seconds(0.3f);
    EXPECT_NEAR(d->transform().position().y, 0.0f, 0.05f);
    // The visible state drops at once, while the movement back goes on for seconds and needs the
    // dialog drawn.
    d->Show(false, false);
    EXPECT_FALSE(d->IsVisible());
    Seconds(1);
    EXPECT_TRUE(Drawn(d));
    Seconds(3);
    EXPECT_NEAR(d->transform().position().y, 20.0f, 1e-3f);
}

TEST_F(DialogTest, AYesNoClickWithoutATargetOnlySetsTheAnswer) {
    YesNoDialogController* d = MakeDialog<YesNoDialogController>("Question");
    GenericButton* yes = MakeButton(d, "YesButton");
    GenericButton* no = MakeButton(d, "NoButton");
    Frames(1);
    d->Show(true, false, "Sure?");
    d->HandleButtonClick(*yes);
    EXPECT_TRUE(d->isYes);
    // Yes came first, so the false below can only come from this click.
    d->HandleButtonClick(*no);
    EXPECT_FALSE(d->isYes);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(DialogTest, ContinueLoadsTheLoadingSceneAndTheMessageNeedsAReceiver) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Message");
    d->dialogClosedFunction.targetTag = "Player";
    GenericButton* cont = MakeButton(d, "ContinueButton");
    Frames(1);
    EXPECT_EQ(d->mContinueButton.Get(), &cont->gameObject());
    LogCapture log;
    // The click does two separate things: it looks for a receiver of the closing message and finds
    // none, and it asks for the loading scene, seen here by its name in the log.
    d->HandleButtonClick(*cont);
    EXPECT_TRUE(Calls().empty()) << "no object has the tag: nothing sent";
    EXPECT_TRUE(log.Contains("LoadingScene")) << log.Joined();
}

TEST_F(DialogTest, BackLeavesTheDialogOrAnswersNo) {
    GenericDialogController* m = MakeDialog<GenericDialogController>("Message");
    Frames(1);
    m->Show(true, false);
    Frames(1);
    Key(KeyCode::Escape);
    EXPECT_FALSE(m->IsVisible());

    YesNoDialogController* q = MakeDialog<YesNoDialogController>("Question");
    q->dialogClosedFunction.targetTag = "GameController";
    Frames(1);
    q->Show(true, false, "Quit?");
    // Preset to yes, so that the false below proves that Escape answered no.
    q->isYes = true;
    Frames(1);
    Key(KeyCode::Escape);
    EXPECT_FALSE(q->isYes);
    // The parameter was never set and arrives as 0; the message dialog above had no target and
    // added no entry.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"DialogClosed 0"}));
}

TEST_F(DialogTest, TheRecordReadsNoneOnceTheDialogIsGoneAndFollowsADeactivation) {
    GenericDialogController* d = MakeDialog<GenericDialogController>("Message");
    Frames(1);
    d->Show(true, false);
    // No Show(false) is involved: switching the object off is enough to clear the record.
    d->gameObject().SetActive(false); // a close button switches the dialog's object off
    EXPECT_FALSE(GenericDialogController::isDialogVisible);
    EXPECT_FALSE(d->IsVisible());

    d->Show(true, false);
    engine.Destroy(&d->gameObject());
    // The destroyed object is gone after this frame, and the record must then read as null and not
    // as a stale pointer.
    Frames(1);
    EXPECT_EQ(GenericDialogController::CurrentlyVisibleDialog(), nullptr);
    GenericDialogController::DismissCurrentlyVisibleDialog(); // nothing to dismiss, nothing breaks
}

} // namespace
