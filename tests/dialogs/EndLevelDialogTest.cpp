// The end-of-level dialog: the count of the total, the reveal, its buttons, the stars and the closed
// event, whose subscribers leave with their objects.
#include <string>
#include <vector>

#include "DialogFixture.h"
#include "dialogs/EndLevelDialogController.h"
#include "dialogs/EndStarScript.h"
#include "platform/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "progress/LevelManager.h"
#include "widgets/CountingText.h"

namespace {

using platform::GameObject;

// Built on first use and kept for the whole process, so entries from one test would show up in the
// next unless cleared.
std::vector<std::string>& Heard() {
    static std::vector<std::string> heard;
    return heard;
}

} // namespace

class ClosedListener : public platform::Component {
    NR_COMPONENT(ClosedListener, platform::Component)
public:
    std::string label;
    void OnClosed() { Heard().push_back(label); }
};
// Nothing to register: OnClosed is bound to the event by its address and not sent by name.
void ClosedListener::Reflect(platform::TypeBuilder<ClosedListener>&) {}

namespace {

class EndLevelDialogTest : public DialogFixture {
protected:
    EndLevelDialogTest() { Heard().clear(); }
    // The level number is static; without this the last value a test sets, such as 28, would reach
    // the tests after it.
    ~EndLevelDialogTest() override { LevelManager::levelNo = -1; }

    // Returns a dialog that has started and been shown once, with its buttons hidden and no count
    // begun. Without a total counter the "TotalScore" object still has its text, but nothing that
    // counts it up.
    EndLevelDialogController* MakeDialog(bool withTotal = true) {
        root = engine.CreateObject("EndLevelDialog");
        // The order matters: tests click by index, with 0 continue, 1 restart, 2 home and 3 share.
        // A second call appends, so clear the list before building another dialog.
        for (const char* b : {"ContinueButton", "RestartButton", "HomeButton", "ShareButton"}) buttons.push_back(AddButton(*root, b));
        GameObject* total = engine.CreateObject("TotalScore", &root->transform());
        total->AddComponent<platform::TextMesh>();
        if (withTotal) totalCounter = total->AddComponent<CountingText>();
        auto* d = root->AddComponent<EndLevelDialogController>();
        // Set before the first frame, so the field is in place when the dialog starts.
        d->totalScoreTextField = total;
        Frames(1);
        d->Show(true, false);
        Frames(1);
        return d;
    }
    std::string TotalText() const {
        return root->transform().Find("TotalScore")->gameObject().GetComponent<platform::TextMesh>()->text;
    }
    // The share button is left out because it stays hidden even after the count.
    bool ButtonsShown() const { return Active(*root, "ContinueButton") && Active(*root, "RestartButton") && Active(*root, "HomeButton"); }

    GameObject* root = nullptr;
    CountingText* totalCounter = nullptr;
    std::vector<GenericButton*> buttons;
};

TEST_F(EndLevelDialogTest, CountingTimeByTotal) {
    // The cases follow the whole tens of the total, capped at 3: 29 gives 2 s, 39 and 1000 give 3
    // s, and anything from -5 to 9 gives none. At -15 the tens are negative, and the expected time
    // is half a second.
    struct Case {
        int total;
        float seconds;
    } cases[] = {{35, 3}, {40, 3}, {1000, 3}, {39, 3}, {29, 2}, {10, 1}, {9, 0}, {7, 0}, {0, 0}, {-5, 0}, {-15, 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(EndLevelDialogController::CountingSeconds(c.total), c.seconds) << c.total;
}

TEST_F(EndLevelDialogTest, ShowHidesTheButtonsAndTheCountRevealsThem) {
    EndLevelDialogController* d = MakeDialog();
    EXPECT_FALSE(Active(*root, "ContinueButton"));
    EXPECT_FALSE(Active(*root, "HomeButton"));
    EXPECT_EQ(TotalText(), "0");
    // The third argument is the total that ends up in the text. 35 counts for 3 s, so the checks
    // at 2.9 s and 3.1 s lie on either side of its end.
    d->StartCounting(100, 5, 35);
    Seconds(2.9f);
    EXPECT_FALSE(d->isCountingDone);
    EXPECT_FALSE(ButtonsShown());
    EXPECT_NE(TotalText(), "35");
    Seconds(0.2f);
    EXPECT_TRUE(d->isCountingDone);
    EXPECT_EQ(TotalText(), "35");
    EXPECT_TRUE(ButtonsShown());
    EXPECT_FALSE(Active(*root, "ShareButton"));
}

TEST_F(EndLevelDialogTest, ASmallTotalIsDoneInTheNextFrame) {
    EndLevelDialogController* d = MakeDialog();
    d->StartCounting(0, 0, 7);
    // Even a count of no length finishes in a frame and not inside the call.
    EXPECT_FALSE(d->isCountingDone);
    Frames(1);
    EXPECT_TRUE(d->isCountingDone);
    EXPECT_EQ(TotalText(), "7");
}

TEST_F(EndLevelDialogTest, WithoutATotalCounterTheButtonsComeAtOnce) {
    EndLevelDialogController* d = MakeDialog(false);
    // 500 would count for 3 s, but with no counter to wait for the dialog is done before the call
    // returns.
    d->StartCounting(0, 0, 500);
    EXPECT_TRUE(d->isCountingDone);
    EXPECT_TRUE(ButtonsShown());
}

TEST_F(EndLevelDialogTest, ButtonsWaitForTheCountThenLeaveThroughTheLoadingScreen) {
    EndLevelDialogController* d = MakeDialog();
    // No count has run yet, so the click must be ignored and leave the next scene empty.
    d->HandleButtonClick(*buttons[0]);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "");
    d->StartCounting(0, 0, 50);
    Seconds(3.1f);
    d->HandleButtonClick(*buttons[0]);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "LevelSelectScene");
    d->HandleButtonClick(*buttons[2]);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
    // Emptied so that a share click that led anywhere would show.
    LoadingScreenController::nextSceneName.clear();
    d->HandleButtonClick(*buttons[3]); // share: nothing
    EXPECT_EQ(LoadingScreenController::nextSceneName, "");
}

// In "GameScene" a level is its starting wave: Continue reads the level at hand, so the last level (or
// one past it, after the final boss's continue) ends on the game-won screen.
TEST_F(EndLevelDialogTest, ContinueAfterTheLastLevelLeadsToTheGameWonScreen) {
    struct Case {
        int levelNo;
        bool gameWon;
    };
    // 27 is the last level and 28 one past it; 26 is the highest that still leads back to the
    // level selection.
    for (const Case c : {Case{1, false}, Case{26, false}, Case{27, true}, Case{28, true}}) {
        SCOPED_TRACE(c.levelNo);
        LoadingScreenController::nextSceneName.clear();
        EndLevelDialogController* d = MakeDialog();
        d->StartCounting(0, 0, 50);
        Seconds(3.1f);
        // Set right before the click, because Continue reads the level at that moment.
        LevelManager::levelNo = c.levelNo;
        LogCapture log;
        d->HandleButtonClick(*buttons[0]);
        EXPECT_EQ(LevelManager::levelNo, c.levelNo) << "a scene that names no level leaves the level alone";
        // The game-won screen is not reached through the loading screen: the next scene stays
        // empty and only the log names it.
        EXPECT_EQ(LoadingScreenController::nextSceneName, c.gameWon ? "" : "LevelSelectScene");
        EXPECT_EQ(log.Contains("GameWonScene"), c.gameWon) << log.Joined();
        engine.Destroy(root);
        // The pointers belong to the destroyed dialog, and index 0 must be the next dialog's
        // continue button.
        buttons.clear();
        Frames(1);
    }
}

TEST_F(EndLevelDialogTest, EarnedStarsPopHalfASecondApart) {
    EndLevelDialogController* d = MakeDialog();
    std::vector<platform::ObjectRef> lit, unlit;
    std::vector<platform::SpriteRenderer*> litR, unlitR;
    for (int i = 0; i < 3; ++i) {
        for (bool on : {true, false}) {
            GameObject* s = engine.CreateObject((on ? "Star" : "StarOff") + std::to_string(i), &root->transform());
            auto* r = s->AddComponent<platform::SpriteRenderer>();
            s->AddComponent<EndStarScript>();
            (on ? lit : unlit).emplace_back(s);
            (on ? litR : unlitR).push_back(r);
        }
    }
    // Lets the star scripts start before the dialog is handed their objects.
    Frames(1);
    d->SetStars(lit, unlit);
    d->numOfStarsEarned = 2;
    // Showing the dialog hides all six stars, lit and unlit, until the sequence brings them in.
    d->Show(true, false);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(litR[i]->enabled() || unlitR[i]->enabled()) << i;
    // The first step runs inside this call: the three unlit stars and the first lit one are on
    // before any further frame.
    d->StartSequence(d->ShowStars());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(unlitR[i]->enabled()) << i;
    EXPECT_TRUE(litR[0]->enabled());
    EXPECT_FALSE(litR[1]->enabled());
    // Just past half a second, when the second star is due.
    Seconds(0.52f);
    EXPECT_TRUE(litR[1]->enabled());
    // Time enough for a third star, which must stay off because only two were earned.
    Seconds(1);
    EXPECT_FALSE(litR[2]->enabled());
    EXPECT_NEAR(lit[0].Get()->transform().localScale().x, 1, 1e-4); // back at its size after the bounce
}

TEST_F(EndLevelDialogTest, EveryShowTellsEachSubscriberOnceAndAGoneSubscriberIsDropped) {
    EndLevelDialogController* d = MakeDialog();
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    auto* la = a->AddComponent<ClosedListener>();
    la->label = "A";
    auto* lb = b->AddComponent<ClosedListener>();
    lb->label = "B";
    // The list is static and may already hold subscribers, so the counts are compared with this
    // value and not with 0.
    const size_t before = EndLevelDialogController::DialogClosedSubscriberCount();
    // The first argument is the owner whose end drops the subscription, the second the method to
    // call.
    EndLevelDialogController::SubscribeDialogClosed(*la, EndLevelDialogControllerEvent::Bind<&ClosedListener::OnClosed>(la));
    EndLevelDialogController::SubscribeDialogClosed(*lb, EndLevelDialogControllerEvent::Bind<&ClosedListener::OnClosed>(lb));
    d->Show(true, false);
    d->Show(false, false);
    // Showing and hiding both raise the event, and the subscribers hear it in the order they
    // joined.
    EXPECT_EQ(Heard(), (std::vector<std::string>{"A", "B", "A", "B"}));
    engine.Destroy(a);
    Frames(1);
    // A left without unsubscribing: its entry went with its object, and only B's remains.
    EXPECT_EQ(EndLevelDialogController::DialogClosedSubscriberCount(), before + 1);
    Heard().clear();
    d->Show(true, false);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"B"}));
    // The binding is made afresh, so it is matched by object and method and no handle has to be
    // kept.
    EndLevelDialogController::UnsubscribeDialogClosed(EndLevelDialogControllerEvent::Bind<&ClosedListener::OnClosed>(lb));
    Heard().clear();
    d->Show(true, false);
    EXPECT_TRUE(Heard().empty());
}

// The statics outlive an engine: what a previous engine's objects subscribed is gone with them.
TEST(EndLevelDialogEvent, SubscribersOfAnEndedEngineAreGone) {
    const size_t before = EndLevelDialogController::DialogClosedSubscriberCount();
    {
        platform::Engine engine;
        GameObject* o = engine.CreateObject("Screen");
        auto* l = o->AddComponent<ClosedListener>();
        EndLevelDialogController::SubscribeDialogClosed(*l, EndLevelDialogControllerEvent::Bind<&ClosedListener::OnClosed>(l));
        EXPECT_EQ(EndLevelDialogController::DialogClosedSubscriberCount(), before + 1);
    }
    // The closing brace above ended the engine and its objects, which took the subscription with
    // them.
    EXPECT_EQ(EndLevelDialogController::DialogClosedSubscriberCount(), before);
}

} // namespace
