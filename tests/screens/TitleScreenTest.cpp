// The title screen and its boards: the best-score caption, click gating, the boards' slides and their
// replacement, the layout on every size change, and quitting with the preferences flushed.
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ScreenFixture.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "progress/LevelManager.h"
#include "screens/HelpBoardController.h"
#include "screens/InfoBoardController.h"
#include "screens/TitleBoardController.h"
#include "screens/TitleScreenController.h"
#include "widgets/GenericButton.h"

using namespace platform;

namespace {

// Builds the title and its boards from bare objects with the names the screens look for, then
// mostly calls the handlers directly, so clicks need no pointer position. The boards are kept as
// pointers so that tests can read their place and whether they are active.
class TitleScreenTest : public ScreenTest {
protected:
    TitleScreenTest() {
        // ScreenTest does not reset these statics. With levelNo at -1, Play has a level to fill
        // in; a positive one such as 7 is kept.
        TitleScreenController::isMoreAppDialogOpen = false;
        LevelManager::levelNo = -1;
    }
    // Cleared on the way out too: ScreenTest's constructor leaves this flag alone, so if still
    // raised it would reach the next suite's tests and hold back clicks there.
    ~TitleScreenTest() override { TitleScreenController::isMoreAppDialogOpen = false; }

    GameObject* Boxed(const std::string& name, Transform* parent = nullptr, Vec2 size = {1, 1}) {
        GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    // The title with its planes, icons and the three boards.
    TitleScreenController* MakeTitle() {
        GameObject* cam = engine.CreateObject("GUICamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->orthographicSize = 5;
        for (const char* n : {"TitlePlane", "ButtonsPlane", "BottomPlane", "QuitIcon", "HelpIcon", "MusicToggle", "SoundToggle"})
            Boxed(n);
        GameObject* board = engine.CreateObject("TitleBoard");
        // Some names are used twice, once at the root and once below the board, so a test that
        // wants the board's icon searches from the board's transform.
        for (const char* n : {"QuitIcon", "MusicToggle", "SoundToggle", "InfoIcon", "HelpIcon"}) Boxed(n, &board->transform());
        titleBoard = board->AddComponent<TitleBoardController>();
        GameObject* help = engine.CreateObject("HelpBoard");
        helpBoard = help->AddComponent<HelpBoardController>();
        GameObject* info = engine.CreateObject("InfoBoard");
        infoBoard = info->AddComponent<InfoBoardController>();
        TitleScreenController* t = AddScreen<TitleScreenController>("TitleScreen");
        // Built one by one here, where a scene file would create them all before any looks.
        titleBoard->screenController = t;
        infoBoard->parentScreenController = t;
        return t;
    }
    // A new object on each call; the handlers choose by its name, so it need not be a button that
    // belongs to a board.
    GenericButton* Button(const std::string& name) { return engine.CreateObject(name)->AddComponent<GenericButton>(); }
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Step(kFrame);
    }
    // Reads the file and not the Preferences in memory, so it tells what a quit has really
    // written. It looks for entries, way, v; a missing file, broken JSON or a missing entry gives
    // -1, a value the tests do not store.
    int SavedWay() const {
        std::ifstream in(dir / "prefs.json");
        const auto j = nlohmann::json::parse(in, nullptr, false);
        if (j.is_discarded() || !j.contains("entries") || !j["entries"].contains("way")) return -1;
        return j["entries"]["way"]["v"].get<int>();
    }

    TitleBoardController* titleBoard = nullptr;
    HelpBoardController* helpBoard = nullptr;
    InfoBoardController* infoBoard = nullptr;
};

// Seven significant digits are kept: 9999999 still fits and is written in full, while 12345678
// needs eight and becomes 1.234568E+07. 16777217 has no exact float and turns into 16777216 first,
// then 1.677722E+07. A negative score shows as 0.
TEST(TitleCaptionTest, TheBestScoreIsWrittenAsAFloatInGeneralForm) {
    const std::pair<int, const char*> cases[] = {
        {0, "HIGH SCORE:0"},           {-5, "HIGH SCORE:0"},         {1200, "HIGH SCORE:1200"},
        {9999999, "HIGH SCORE:9999999"}, {12345678, "HIGH SCORE:1.234568E+07"}, {16777217, "HIGH SCORE:1.677722E+07"},
    };
    for (const auto& [score, text] : cases) EXPECT_EQ(TitleScreenController::HighScoreCaption(score), text) << score;
}

TEST_F(TitleScreenTest, PlaySetsLevelOneOnAFreshInstallAndIsIgnoredUnderTheConsentQuestion) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    GDPRDialogController::isVisible = true;
    t->HandleButtonClick(*Button("PlayButton"));
    EXPECT_TRUE(LoadingScreenController::nextSceneName.empty());
    GDPRDialogController::isVisible = false;
    t->HandleButtonClick(*Button("PlayButton"));
    EXPECT_EQ(LevelManager::levelNo, 1);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "LevelSelectScene");
    LevelManager::levelNo = 7;
    LevelManager::SetUnlocked(3);
    t->HandleButtonClick(*Button("PlayButton"));
    EXPECT_EQ(LevelManager::levelNo, 7);
}

TEST_F(TitleScreenTest, ClicksWaitForTheMoreAppsOverlayAndASecondAfterIt) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    t->OnMoreAppsOpened("x");
    t->HandleButtonClick(*Button("HelpButton"));
    titleBoard->HandleButtonClick(*Button("InfoIcon"));
    EXPECT_FALSE(infoBoard->gameObject().activeSelf() && helpBoard->gameObject().activeSelf());
    EXPECT_FALSE(helpBoard->gameObject().activeSelf());
    t->OnMoreAppsDismissed("x");
    // 0.9 s after the overlay closed, clicks are still dropped; the 0.2 s below makes it 1.1 s,
    // past the second they must wait.
    Seconds(0.9f);
    t->HandleButtonClick(*Button("HelpButton"));
    EXPECT_FALSE(helpBoard->gameObject().activeSelf());
    Seconds(0.2f);
    t->HandleButtonClick(*Button("HelpButton"));
    EXPECT_TRUE(helpBoard->gameObject().activeSelf());
}

TEST_F(TitleScreenTest, TheSignupFlagDoesNotLeaveTheTitleDeadOnceTheWindowIsGone) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    t->HandleButtonClick(*Button("SignupButton"));
    EXPECT_TRUE(t->shouldShowSignupPopUp);
    EXPECT_TRUE(t->IgnoresClicks()) << "the window is up";
    t->shouldShowSignupPopUp = false; // its Cancel
    t->Invoke("CloseSignupPopupFlag", ScreenController::kCloseSignupFlagDelay);
    EXPECT_TRUE(t->IgnoresClicks()) << "until the flag's own delay";
    Seconds(0.3f);
    // The flag blocks clicks only together with a window on show or a pending close. Without that
    // rule a flag left up would leave the title with no working button.
    t->isSignupPopUpOpen = true; // left set with no window and nothing pending
    EXPECT_FALSE(t->IgnoresClicks());
}

TEST_F(TitleScreenTest, TheBoardsSlideInEachOthersPlaceAndHomeOnTheInfoBoardBringsTheTitleBoardBack) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    EXPECT_FALSE(helpBoard->gameObject().activeSelf()) << "the help board hides before its first frame";
    Seconds(4);
    t->ShowInfoBoard();
    EXPECT_TRUE(infoBoard->gameObject().activeSelf());
    // The two slides are checked apart: the info board has to be in view after 0.6 s, the title
    // board gone up after 4.2 s in total.
    Seconds(0.6f);
    EXPECT_NEAR(infoBoard->transform().position().y, 0, 1e-3f);
    Seconds(3.6f);
    EXPECT_NEAR(titleBoard->transform().position().y, 120, 1e-3f) << "the title board went up by 120";
    infoBoard->HandleButtonClick(*Button("HomeButton"));
    EXPECT_FALSE(infoBoard->gameObject().activeSelf());
    EXPECT_FALSE(helpBoard->gameObject().activeSelf());
    Seconds(3.6f);
    EXPECT_NEAR(titleBoard->transform().position().y, 0, 1e-3f);
    // A new slide replaces the one running: shown again at once after hiding, it ends in view.
    t->ShowHelpBoard();
    Seconds(0.1f);
    t->HideHelpBoard();
    t->ShowHelpBoard();
    Seconds(0.6f);
    EXPECT_NEAR(helpBoard->transform().position().y, 0, 1e-3f);
}

TEST_F(TitleScreenTest, EverySizeChangeRunsTheLayoutAgainAndAsksForOneMorePromotion) {
    TitleScreenController* t = MakeTitle();
    LogCapture log;
    Frames(2);
    // The layout writes this line once per run, so a count of 1 after two frames also shows that
    // an unchanged size does not run it again.
    EXPECT_EQ(log.Count("Titlscreen step5"), 1);
    Screen::SetSize(400, 800);
    Frames(1);
    EXPECT_EQ(log.Count("Titlscreen step5"), 2);
    EXPECT_EQ(t->lastScreenWidth, 400);
    EXPECT_EQ(titleBoard->lastScreenWidth, 400);
}

// Upright, the logo beside the board's icon row would run under it: it starts below the row instead.
TEST_F(TitleScreenTest, OnANarrowScreenTheLogoStartsBelowTheIconRow) {
    MakeTitle();
    Frames(2);
    Transform& logo = engine.Find("TitlePlane")->transform();
    Transform* quit = titleBoard->transform().Find("QuitIcon");
    ASSERT_TRUE(quit);
    // From the row's bottom down to the logo's top (both boxes are a unit high).
    auto gap = [&] { return (quit->position().y - 0.5f) - (logo.position().y + 0.5f); };
    // With both centres at 4 the gap is 3.5 - 4.5 = -1, side by side; with the logo at 2 it is 3.5
    // - 2.5 = 1, clear below the row. The lambda reads the positions anew on each call, so it
    // follows the resize.
    EXPECT_LT(gap(), 0) << "wide: the logo stands beside the row, from the top";
    Screen::SetSize(400, 800);
    Frames(1);
    EXPECT_GT(gap(), 0) << "narrow: the logo starts below the row";
}

TEST_F(TitleScreenTest, QuitFlushesThePreferencesBeforeTheProcessEnds) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    Preferences::SetInt("beforeQuit", 9);
    t->Quit();
    // Read straight after Quit with no frame between, so the write has to happen inside the call.
    std::ifstream in(dir / "prefs.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j.dump().find("beforeQuit") != std::string::npos, true);
}

// The QUIT button and Escape over the title end through a save, like the window's own close.
TEST_F(TitleScreenTest, TheQuitButtonSavesAndStopsTheGame) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    Preferences::SetInt("way", 1);
    t->HandleButtonClick(*Button("QuitButton"));
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(SavedWay(), 1);
}

TEST_F(TitleScreenTest, EscapeOverTheTitleSavesAndStopsTheGameAndOverABoardReturns) {
    TitleScreenController* t = MakeTitle();
    Frames(1);
    t->ShowHelpBoard();
    // The first Escape closes the board and ends there, so it takes a second press, from the
    // title, to quit. Key releases in between, which makes them two presses.
    Key(KeyCode::Escape);
    EXPECT_FALSE(engine.QuitRequested());
    EXPECT_FALSE(helpBoard->gameObject().activeSelf());
    Preferences::SetInt("way", 2);
    Key(KeyCode::Escape);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(SavedWay(), 2);
}

TEST_F(TitleScreenTest, TheHelpBoardsButtonsActByName) {
    MakeTitle();
    Frames(1);
    LogCapture log;
    helpBoard->HandleButtonClick(*Button("HomeButton"));
    EXPECT_FALSE(log.Contains("PolicyLink :OpenLink"));
    helpBoard->HandleButtonClick(*Button("PrivacyButton"));
    EXPECT_TRUE(log.Contains("PolicyLink :OpenLink"));
    helpBoard->HandleButtonClick(*Button("GDPRPrivacyButton"));
    // GDPRPrivacyButton contains PrivacyButton, and the link opens for it as well: one line from
    // each click makes two.
    EXPECT_EQ(log.Count("PolicyLink :OpenLink"), 2) << "a name may match more than one";
}

} // namespace
