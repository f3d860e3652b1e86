// The game screen: its keys in their order, the start-up barrier, the result dialogs and their delays,
// the paced ads after a result, the tutorials and the buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "dialogs/EndLevelDialogController.h"
#include "dialogs/LostLevelDialogController.h"
#include "dialogs/OptionsDialogController.h"
#include "dialogs/TutorialDialogsController.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/ZARGameController.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"
#include "progress/LevelManager.h"
#include "screens/GameScreenController.h"
#include "screens/WinBoardController.h"
#include "widgets/GenericButton.h"

using namespace platform;

namespace {

// What the two free listeners below heard, in order. It lives outside the fixture because plain
// functions write to it, so it has to be cleared for each test.
std::vector<std::string> events;
void OnUnpause() { events.push_back("unpause"); }
void OnStart() { events.push_back("start"); }

// Fixture for a game screen with its dialogs. Much of the state it touches is static and outlives
// the engine of one test, so it is reset before each test, and the listeners and time scale again
// afterwards.
class GameScreenTest : public ScreenTest {
protected:
    GameScreenTest() {
        GameEventManager::ResetForTests();
        GameEventManager::dialogIsVisible = false;
        GameEventManager::state = GameEventManager::GameStatePlaying;
        GameScreenController::mNumberOfLoses = 0;
        LevelManager::levelNo = 1;
        events.clear();
        Time::SetTimeScale(1);
    }
    // Several tests end on a paused or altered clock; a time scale left at 0 would stop the game
    // clock of whatever test runs next.
    ~GameScreenTest() override {
        GameEventManager::ResetForTests();
        Time::SetTimeScale(1);
    }

    // The screen with options, a tutorial with a page "Move", and the two result dialogs.
    GameScreenController* MakeScene() {
        // The dialogs are made before the screen, so they already exist when the screen runs its
        // first frame. The pointers are kept in the fixture for the tests to inspect.
        GameObject* o = engine.CreateObject("OptionsDialog");
        o->AddComponent<SpriteRenderer>();
        options = o->AddComponent<OptionsDialogController>();
        GameObject* t = engine.CreateObject("TutorialDialogs");
        // The page and its background are children made before the component is added, so the
        // controller has them beneath it from the start.
        engine.CreateObject("Move", &t->transform());
        engine.CreateObject("DialogBackground", &t->transform());
        tutorial = t->AddComponent<TutorialDialogsController>();
        GameObject* e = engine.CreateObject("EndLevelDialog");
        e->AddComponent<SpriteRenderer>();
        endDialog = e->AddComponent<EndLevelDialogController>();
        GameObject* l = engine.CreateObject("LostLevelDialog");
        l->AddComponent<SpriteRenderer>();
        lostDialog = l->AddComponent<LostLevelDialogController>();
        GameScreenController* g = AddScreen<GameScreenController>("GameScreen");
        // Subscribed before the caller runs a frame, so a start raised within the very first frame
        // is recorded too.
        GameEventManager::GameUnpause.Subscribe(GameEvent::Free<&OnUnpause>());
        GameEventManager::GameStart.Subscribe(GameEvent::Free<&OnStart>());
        return g;
    }
    void Key(KeyCode k) { Keys({k}); }
    // Queues the presses together and steps once, so the screen sees them in the same frame. The
    // second step releases them, without which a later press of the same key would not be a new
    // one. A call therefore costs two frames.
    void Keys(std::initializer_list<KeyCode> keys) {
        for (KeyCode k : keys) input.QueueKey(k, true);
        engine.Step(kFrame);
        for (KeyCode k : keys) input.QueueKey(k, false);
        engine.Step(kFrame);
    }
    // A button with nothing but a name, enough to hand straight to HandleButtonClick without a
    // pointer or a scene.
    GenericButton* Button(const std::string& name) {
        return engine.CreateObject(name)->AddComponent<GenericButton>();
    }

    OptionsDialogController* options = nullptr;
    TutorialDialogsController* tutorial = nullptr;
    EndLevelDialogController* endDialog = nullptr;
    LostLevelDialogController* lostDialog = nullptr;
};

TEST_F(GameScreenTest, TheScreenStartsPlayThroughTheBarrierOnceEveryAwaitedObjectReported) {
    GameObject* other = engine.CreateObject("Spawner");
    // Put on the waiting list before the screen exists, so the screen's own report in the first
    // frame cannot complete the barrier by itself.
    GameEventManager::AddMonoObjectStartedToWaitFor(other);
    GameScreenController* g = MakeScene();
    Frames(1);
    EXPECT_EQ(std::count(events.begin(), events.end(), "start"), 0) << "the spawner has not reported";
    events.clear();
    // Stopped on purpose: with the scale already at 1, the check that the barrier sets it back to
    // 1 would prove nothing.
    Time::SetTimeScale(0);
    GameEventManager::TriggerMonoStartedEvent(other);
    EXPECT_EQ(events, std::vector<std::string>{"start"});
    EXPECT_EQ(Time::timeScale(), 1);
    EXPECT_FALSE(g->isPaused);
    // A later report (the top bar's layout after a resize) leaves a pause alone.
    Key(KeyCode::F1);
    ASSERT_TRUE(g->isPaused);
    events.clear();
    // The same object reports again, now during a pause. The barrier has already opened once, so
    // no start may be raised and the scale must stay at 0.
    GameEventManager::TriggerMonoStartedEvent(other);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Time::timeScale(), 0);
}

TEST_F(GameScreenTest, F1PausesBeforeF2ResumesAndAPauseTwiceOnlyLogs) {
    GameScreenController* g = MakeScene();
    Frames(1);
    Keys({KeyCode::F1, KeyCode::F2});
    EXPECT_TRUE(g->isPaused) << "F1 wins a frame with both";
    EXPECT_EQ(Time::timeScale(), 0);
    // The capture begins after the first pause, so the single line counted belongs to the second.
    // One F2 is then enough to resume, which shows that pauses do not add up.
    LogCapture log;
    Key(KeyCode::F1);
    EXPECT_EQ(log.Count("GameScreenController::Pause"), 1);
    EXPECT_TRUE(g->isPaused);
    Key(KeyCode::F2);
    EXPECT_FALSE(g->isPaused);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GameScreenTest, EscapeTwiceOpensTheOptionsAndClosesThemRaisingUnpause) {
    MakeScene();
    Frames(1);
    for (KeyCode k : {KeyCode::Escape, KeyCode::Menu, KeyCode::Home, KeyCode::JoystickButton1}) {
        // Cleared for each key, so the unpause at the front of the list comes from this open and
        // close and not from the key before. Further events after it are allowed.
        events.clear();
        Key(k);
        EXPECT_TRUE(options->IsVisible()) << KeyName(k);
        EXPECT_EQ(Time::timeScale(), 0);
        Key(k);
        EXPECT_FALSE(options->IsVisible()) << KeyName(k);
        EXPECT_EQ(Time::timeScale(), 1);
        EXPECT_GE(events.size(), 1u);
        EXPECT_EQ(events.front(), "unpause");
    }
}

TEST_F(GameScreenTest, EscapeOverTheTutorialOnlyHidesItAndResumes) {
    GameScreenController* g = MakeScene();
    Frames(1);
    // Showing a page also pauses the screen, so the Escape below has two things to undo: the page
    // and the pause.
    g->ShowTutorial("Move");
    EXPECT_TRUE(g->isPaused);
    Key(KeyCode::Escape);
    EXPECT_FALSE(tutorial->IsVisible());
    EXPECT_FALSE(options->IsVisible()) << "the same Escape does not open the options";
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GameScreenTest, EscapeDoesNothingAfterAWinOrUnderAResultDialog) {
    MakeScene();
    Frames(1);
    // The state is written directly instead of raising the win event, so no result dialog is on
    // its way and the state alone has to hold Escape back.
    GameEventManager::state = GameEventManager::GameStateGameOverWin;
    Key(KeyCode::Escape);
    EXPECT_FALSE(options->IsVisible());
    GameEventManager::state = GameEventManager::GameStatePlaying;
    // The casts give both pointers one common type, which the braced list needs. Each dialog is
    // hidden again before the next is tried, so the last Escape below finds neither open and shows
    // that the block was only temporary.
    for (GenericDialogController* d : {static_cast<GenericDialogController*>(endDialog), static_cast<GenericDialogController*>(lostDialog)}) {
        d->Show(true, false);
        Key(KeyCode::Escape);
        EXPECT_FALSE(options->IsVisible()) << d->gameObject().name;
        d->ShowWithoutAnimation(false, nullptr);
    }
    Key(KeyCode::Escape);
    EXPECT_TRUE(options->IsVisible());
}

TEST_F(GameScreenTest, AWinShowsTheDialogAfter3SecondsMarksTheLevelAndAsksForAnAd1SecondLater) {
    MakeScene();
    LevelManager::levelNo = 4;
    Frames(1);
    LogCapture log;
    GameEventManager::TriggerGameOverWin();
    // The checks stand on both sides of each deadline: 2.9 s and 3.1 s around the dialog at 3 s,
    // then 3.9 s and 4.2 s around the ad request at 4 s.
    Seconds(2.9f);
    EXPECT_FALSE(endDialog->IsVisible());
    Seconds(0.2f);
    EXPECT_TRUE(endDialog->IsVisible());
    EXPECT_TRUE(LevelManager::IsBeaten(4));
    EXPECT_EQ(log.Count("ShowInterstitial shouldIgnoreLastDisplayTime"), 0);
    Seconds(0.8f);
    EXPECT_EQ(log.Count("ShowInterstitial shouldIgnoreLastDisplayTime"), 0);
    Seconds(0.3f);
    EXPECT_EQ(log.Count("ShowInterstitial shouldIgnoreLastDisplayTime"), 1);
}

TEST_F(GameScreenTest, WinsKeepOneDialogClosedListenerThatGoesWithTheScreen) {
    GameScreenController* g = MakeScene();
    Frames(1);
    // The subscriber list is static, so the test compares with the count before the first win
    // instead of assuming it is zero.
    const size_t before = EndLevelDialogController::DialogClosedSubscriberCount();
    g->ShowGameWinScreen();
    g->ShowGameWinScreen();
    g->ShowGameWinScreen();
    EXPECT_EQ(EndLevelDialogController::DialogClosedSubscriberCount(), before + 1);
    // The count is read one frame after Destroy, which gives the removal time to take effect.
    engine.Destroy(&g->gameObject());
    Frames(1);
    EXPECT_EQ(EndLevelDialogController::DialogClosedSubscriberCount(), before);
}

TEST_F(GameScreenTest, ALossThenABossWithinASecondLeavesOneAdRequest325SecondsAfterTheBoss) {
    MakeScene();
    Frames(1);
    LogCapture log;
    GameEventManager::TriggerGameOverLost();
    // The boss falls 0.5 s after the loss. No request has come 3.2 s after that and one has come
    // at 3.3 s, so the delay runs from the boss and not from the loss. The last two seconds show
    // that the cancelled request does not turn up late.
    Seconds(0.5f);
    GameEventManager::TriggerBossDefeat();
    Seconds(3.2f);
    EXPECT_EQ(log.Count("ShowInterstitial shouldIgnoreLastDisplayTime"), 0) << "the loss's request was cancelled";
    Seconds(0.1f);
    EXPECT_EQ(log.Count("ShowInterstitial shouldIgnoreLastDisplayTime"), 1);
    Seconds(2);
    EXPECT_EQ(log.Count("ShowInterstitial shouldIgnoreLastDisplayTime"), 1);
}

TEST_F(GameScreenTest, WinAndLossWithoutTheirDialogsAreSkipped) {
    // Only the screen is made here, without MakeScene. The calls must skip the dialogs yet keep
    // the books: level 2 is marked as beaten and the loss count goes from the fixture's 0 to 1.
    GameScreenController* g = AddScreen<GameScreenController>("GameScreen");
    Frames(1);
    LevelManager::levelNo = 2;
    g->ShowGameWinScreen();
    g->ShowGameLostScreen();
    EXPECT_TRUE(LevelManager::IsBeaten(2));
    EXPECT_EQ(GameScreenController::mNumberOfLoses, 1);
}

TEST_F(GameScreenTest, AOneTimeTutorialShowsOnceEverAndAPlainOneEveryTime) {
    GameScreenController* g = MakeScene();
    Frames(1);
    g->ShowOneTimeOnlyTutorial("Move");
    EXPECT_TRUE(tutorial->IsVisible());
    // The memory of a page seen is a stored preference named after the page, so it lasts beyond
    // this screen. ShowTutorial is not held back by it, as the end of the test shows.
    EXPECT_EQ(Preferences::GetInt("hasSeenTutorial_Move", 0), 1);
    tutorial->Hide();
    g->ShowOneTimeOnlyTutorial("Move");
    EXPECT_FALSE(tutorial->IsVisible());
    g->ShowTutorial("Move");
    EXPECT_TRUE(tutorial->IsVisible());
}

TEST_F(GameScreenTest, ContinueAddsOneToTheLevelBeforeTheWaveClearsAndBackGoesToTheTitle) {
    MakeScene();
    // The controller stands in the scene before the click, so Continue has a wave to clear. The
    // screen is looked up by type because MakeScene's result was not kept.
    auto* gc = engine.CreateObject("GameController")->AddComponent<ZAR::ZARGameController>();
    GameScreenController* g = engine.FindObjectOfType<GameScreenController>();
    Frames(1);
    LevelManager::levelNo = 4;
    g->HandleButtonClick(*Button("ContinueLevelButton"));
    EXPECT_EQ(LevelManager::levelNo, 5);
    EXPECT_TRUE(gc->WaveIsCleared());
    g->HandleButtonClick(*Button("BackButton"));
    EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
}

TEST_F(GameScreenTest, LosingFocusPausesBehindTheOptionsAndOnlyThePlayerResumes) {
    MakeScene();
    Frames(1);
    engine.ApplicationFocus(false);
    EXPECT_TRUE(options->IsVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    // Getting the focus back must change nothing. A whole second passes to catch a delayed resume
    // as well, and then Escape closes the options and starts the clock.
    engine.ApplicationFocus(true);
    Seconds(1);
    EXPECT_TRUE(options->IsVisible());
    EXPECT_EQ(Time::timeScale(), 0);
    Key(KeyCode::Escape);
    EXPECT_EQ(Time::timeScale(), 1);
}

TEST_F(GameScreenTest, TheScreenLeavesNoListenerBehind) {
    GameScreenController* g = MakeScene();
    Frames(1);
    // Taken while the screen is attached, so its own listener is part of the count and disabling
    // it must lower the count by exactly one.
    const size_t win = GameEventManager::GameOverWin.ListenerCount();
    g->SetEnabled(false);
    EXPECT_EQ(GameEventManager::GameOverWin.ListenerCount(), win - 1);
    g->SetEnabled(true);
    // The second call finds the screen already enabled and must not attach it again, or one win
    // would be handled twice.
    g->SetEnabled(true);
    EXPECT_EQ(GameEventManager::GameOverWin.ListenerCount(), win) << "attached exactly once";
    engine.Destroy(&g->gameObject());
    Frames(1);
    // With the screen destroyed the win event has no listener left. The barrier event below may
    // keep one, a free function that does not depend on a screen, but not two.
    EXPECT_EQ(GameEventManager::GameOverWin.ListenerCount(), 0u);
    EXPECT_LE(GameEventManager::MonoAllObjectWaitingHadBeenStarted.ListenerCount(), 1u) << "the free listener is never doubled";
}

TEST_F(GameScreenTest, TheWinBoardsHomeAsksTheGameScreenForAnAdAndCopesWithoutOne) {
    // No game screen is made in this test, so the home button has nobody to ask for an ad and must
    // log that instead of failing.
    auto* board = engine.CreateObject("WinBoard")->AddComponent<WinBoardController>();
    Frames(1);
    LogCapture log;
    board->HandleButtonClick(*Button("HomeButton"));
    EXPECT_TRUE(log.Contains("no game screen"));
}

} // namespace
