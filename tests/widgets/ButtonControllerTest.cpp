/*
 * Steers the focus among three linked buttons by keys, stick and joystick button, then checks
 * which button is active, whose highlighter is lit and what the recording handler was told. Input
 * is queued and takes effect at the next engine step, so each action is followed by a step.
 * Successive moves are spaced 0.3 s apart to get past the navigator's 0.2 s repeat guard. The
 * touch and dialog flags are static and shared with the navigator, so the fixture resets them
 * around each test.
 */
#include <gtest/gtest.h>

#include "ButtonFixture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "progress/Util.h"
#include "widgets/ButtonController.h"
#include "widgets/DialogVisibility.h"

using namespace platform;

namespace widgets_test {
namespace {

// Three buttons in a row, A B C, children of the navigator's object; A's left neighbour is its handler's
// to decide (the recording handler answers true for left).
class ButtonControllerTest : public ButtonTest {
protected:
    ButtonControllerTest() {
        Util::isTouchDetected = false;
        DialogVisibility::isDialogVisible = false;
        DialogVisibility::currentlyVisibleDialog = nullptr;
        a = MakeButton<GenericButton>("A", {"Highlighter"});
        b = MakeButton<GenericButton>("B", {"Highlighter"});
        c = MakeButton<GenericButton>("C", {"Highlighter"});
        // The gaps in these links matter as much as the links: A has no left neighbour and C has
        // neither a right nor an upper one. A's up and down both lead to C.
        a->tabbingRight = {b};
        a->tabbingDown = {c};
        b->tabbingLeft = {a};
        b->tabbingRight = {c};
        c->tabbingLeft = {b};
        a->tabbingUp = {c};
        GameObject* nav = engine.CreateObject("Nav");
        // Parenting in the order A, B, C makes A the first child, which is the one that starts
        // with the focus.
        for (GenericButton* x : {a, b, c}) x->transform().SetParent(&nav->transform(), true);
        navigator = nav->AddComponent<ButtonController>();
        Frames(1);
        // Drops whatever was recorded during setup, so a test compares just its own calls.
        Calls().clear();
    }
    ~ButtonControllerTest() override {
        input.SetJoystickAxis(0, 0, 0);
        input.SetJoystickAxis(0, 1, 0);
        Util::isTouchDetected = false;
        DialogVisibility::isDialogVisible = false;
    }
    static bool Lit(GenericButton* x) { return x->transform().Find("Highlighter")->gameObject().activeSelf(); }
    // Press and release take a frame each, so one call lasts 0.04 s, well inside the repeat guard.
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Step(kFrame);
    }

    GenericButton *a = nullptr, *b = nullptr, *c = nullptr;
    ButtonController* navigator = nullptr;
};

TEST_F(ButtonControllerTest, TheFirstChildHasTheFocusAndArrowsMoveItAlongTheNeighbours) {
    ASSERT_EQ(navigator->listOfButtons.size(), 3u);
    EXPECT_EQ(navigator->activeButton.Get(), a);
    EXPECT_TRUE(Lit(a));
    LogCapture log;
    Key(KeyCode::RightArrow);
    EXPECT_EQ(navigator->activeButton.Get(), b);
    EXPECT_TRUE(Lit(b));
    EXPECT_FALSE(Lit(a));
    EXPECT_TRUE(log.Has("Active button is now B"));
    Seconds(0.3f);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(navigator->activeButton.Get(), c);
    Seconds(0.3f);
    Key(KeyCode::RightArrow);
    EXPECT_EQ(navigator->activeButton.Get(), c) << "no neighbour: the focus stays";
    // A move that leads nowhere still puts the highlight out, so focus and highlight can disagree.
    EXPECT_FALSE(Lit(c)) << "but unhighlighted";
    Seconds(0.3f);
    Key(KeyCode::UpArrow);
    EXPECT_EQ(navigator->activeButton.Get(), b) << "C lists nothing above it: its left neighbour";
}

TEST_F(ButtonControllerTest, EnterActivatesTheFocusedButton) {
    Key(KeyCode::Return);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Click A"}));
    Seconds(0.3f);
    // Joystick button 0 must activate just as Return and the keypad's Enter do.
    input.QueueJoystickButton(0, 0, true);
    engine.Step(kFrame);
    input.QueueJoystickButton(0, 0, false);
    engine.Step(kFrame);
    Seconds(0.3f);
    Key(KeyCode::KeypadEnter);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Click A", "Click A", "Click A"}));
}

TEST_F(ButtonControllerTest, AStickHeldRightMovesOnceAndThenEveryFifthOfASecond) {
    input.SetJoystickAxis(0, 0, 1.0f);
    engine.Step(kFrame);
    EXPECT_EQ(navigator->activeButton.Get(), b);
    Frames(5); // 0.1 s: the repeat guard holds
    EXPECT_EQ(navigator->activeButton.Get(), b);
    // Eleven frames of 0.02 s have now passed since the first move, 0.22 s in all, so the held
    // stick moves the focus once more.
    Frames(6); // past 0.2 s
    EXPECT_EQ(navigator->activeButton.Get(), c);
}

TEST_F(ButtonControllerTest, ADiagonalKeepsBothValuesAndTheBackwardMoveWins) {
    input.SetJoystickAxis(0, 0, 0.8f);
    input.SetJoystickAxis(0, 1, 0.8f);
    engine.Step(kFrame);
    // The sign of the vertical axis depends on the pad's mapping, so it is read back before the
    // outcome is judged.
    const float v = Input::GetAxis("Vertical");
    ASSERT_NE(v, 0.0f);
    if (v < 0) {
        // This pad reads its second axis the other way round: push it the other way.
        input.SetJoystickAxis(0, 0, 0);
        input.SetJoystickAxis(0, 1, 0);
        Seconds(0.3f);
        // The first push has already moved the focus, and the expected result follows A's links,
        // so A must be active again before the second push.
        navigator->SetActiveButton(a);
        input.SetJoystickAxis(0, 0, 0.8f);
        input.SetJoystickAxis(0, 1, -0.8f);
        engine.Step(kFrame);
    }
    // A's upper neighbour is C and its right one is B, so the final focus tells which axis won.
    EXPECT_EQ(navigator->activeButton.Get(), c) << "up (A's tabbingUp) rather than right";
}

TEST_F(ButtonControllerTest, AHandlerThatTakesTheMoveOnlyUnhighlights) {
    LogCapture log;
    Key(KeyCode::LeftArrow);
    // The recording handler answers true for left, which ends the move: the focus stays on A even
    // though the key was handled.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Left A"}));
    EXPECT_EQ(navigator->activeButton.Get(), a);
    EXPECT_FALSE(Lit(a));
    EXPECT_TRUE(log.Has("Active button is now A"));
}

TEST_F(ButtonControllerTest, AfterATouchTheNavigatorRestsUntilTheFlagIsCleared) {
    Util::isTouchDetected = true;
    Key(KeyCode::RightArrow);
    Key(KeyCode::Return);
    EXPECT_EQ(navigator->activeButton.Get(), a);
    EXPECT_TRUE(Calls().empty());
    // The navigator keeps its own copy of the touch flag. The step after the shared flag clears
    // brings the copy back to false and puts the highlight out.
    EXPECT_TRUE(navigator->isTouchDetected);
    navigator->SetActiveButton(b);
    EXPECT_EQ(navigator->activeButton.Get(), a) << "no focus is set while touch is in use";
    Util::isTouchDetected = false;
    engine.Step(kFrame);
    EXPECT_FALSE(Lit(a)) << "the first frame after the flag clears unhighlights all";
    EXPECT_FALSE(navigator->isTouchDetected);
}

TEST_F(ButtonControllerTest, WhileAnotherDialogIsShownTheScreensNavigatorIgnoresEnter) {
    GameObject* dialog = engine.CreateObject("Dialog");
    ScreenButtonHandler* other = dialog->AddComponent<ScreenButtonHandler>();
    DialogVisibility::isDialogVisible = true;
    // A dialog other than the buttons' own is recorded as visible, so neither Enter nor an arrow
    // may reach the buttons.
    DialogVisibility::currentlyVisibleDialog = other;
    Key(KeyCode::Return);
    Key(KeyCode::RightArrow);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(navigator->activeButton.Get(), a);

    // The buttons' own dialog on screen: its navigator answers.
    DialogVisibility::currentlyVisibleDialog = controller;
    Key(KeyCode::Return);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Click A"}));

    // A recorded dialog that is gone reads as none.
    DialogVisibility::currentlyVisibleDialog = other;
    engine.Destroy(dialog);
    engine.Step(kFrame);
    // Tested for truth and not against the pointer, because the component it referred to has been
    // destroyed by now.
    EXPECT_FALSE(DialogVisibility::currentlyVisibleDialog);
}

TEST_F(ButtonControllerTest, FindActiveSkipsDisabledAndInactiveButtons) {
    b->Enable(false);
    c->gameObject().SetActive(false);
    // B is disabled and C's object is inactive, so the list holds no candidate and the result is
    // null.
    EXPECT_EQ(navigator->FindActive({b, c}, false), nullptr);
    c->gameObject().SetActive(true);
    // Passing true also gives the focus to the button found. B comes first in the list but is
    // still disabled, so C is chosen.
    EXPECT_EQ(navigator->FindActive({b, c}, true), c);
    EXPECT_EQ(navigator->activeButton.Get(), c);
    EXPECT_TRUE(Lit(c));
}

} // namespace
} // namespace widgets_test
