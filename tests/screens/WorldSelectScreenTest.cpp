// The world screen: visits and their full-screen ad, pages counted from the anchors, the next and
// previous pages, focus moves from the back and home buttons, the rewarded carrots, its layout, and
// the two list screens and the hop to the level-select scene.
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "platform/AssetSource.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/StyledText.h"
#include "progress/LevelManager.h"
#include "screens/CardSetSelectScreenController.h"
#include "screens/LevelSelectScreenController.h"
#include "screens/LoadingLevelSelectorScreenController.h"
#include "screens/WorldSelectScreenController.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"
#include "widgets/ScrollingPlane.h"
#include "widgets/ToggleButton.h"
#include "widgets/WorldSelectSwipingPlane.h"

using namespace platform;

namespace {

using Move = WorldSelectScreenController::Move;

// Tests the world screen and the screens next to it on objects built by hand. MakeWorld gives a
// full scene; tests of a single rule leave it out and add just the screen, or call its methods
// directly.
class WorldSelectScreenTest : public ScreenTest {
protected:
    WorldSelectScreenTest() {
        // Static, so the visits of an earlier test would otherwise count towards the fourth one
        // here.
        WorldSelectScreenController::numberOfTimesThisScreenHasBeenVisited = 0;
        WorldSelectScreenController::isVideoPlaying = false;
        auto files = std::make_shared<MemoryAssetSource>();
        for (const char* s : {"TitleScene", "WorldSelectScene", "LevelSelectScene", "LoadingScene"})
            files->Add(std::string("scenes/") + s + ".json", std::string(R"({"objects": [{"name": ")") + s + R"(Marker"}]})");
        engine.SetAssetSource(files);
    }
    // This static reference would otherwise point at an object of an engine that is gone when the
    // next test starts.
    ~WorldSelectScreenTest() override { WorldButton::cantPlayLevelDialog = {}; }

    GameObject* Box(const std::string& name, Vec2 size, Transform* parent = nullptr) {
        GameObject* o = engine.CreateObject(name, parent);
        o->AddComponent<BoxCollider2D>()->size = size;
        return o;
    }
    // The world scene: bars, the plane with `pages` anchors and levels 1..`levels` on it, back and home.
    WorldSelectScreenController* MakeWorld(int pages = 3, int levels = 27) {
        // The screen looks its parts up by name, so the bars, the plane and the buttons are made
        // before it gets its first frame.
        GameObject* bottom = Box("WorldScrollingPlaneBottomBar", {20, 1});
        engine.CreateObject("TV", &bottom->transform());
        engine.CreateObject("NonTV", &bottom->transform());
        Box("WorldScrollingPlaneTopBar", {20, 2});
        header = engine.CreateObject("HeaderText");
        plane = Box("WorldScrollingPlane", {60, 6});
        for (int p = 1; p <= pages; ++p) {
            GameObject* a = engine.CreateObject("Anchor" + std::to_string(p), &plane->transform());
            a->SetTag("Item");
            // Pages lie 20 apart from the plane's centre: Anchor1 at 0, Anchor2 at 20, Anchor3 at
            // 40.
            a->transform().SetLocalPosition({20.0f * static_cast<float>(p - 1), 0, 0});
        }
        for (int n = 1; n <= levels; ++n) {
            // The bare number as the name is what ties the object to its level; nothing else set
            // here carries the number.
            GameObject* b = Box(std::to_string(n), {1, 1}, &plane->transform());
            b->SetTag("LevelButton");
            b->AddComponent<WorldButton>();
        }
        plane->AddComponent<WorldSelectSwipingPlane>();
        plane->AddComponent<ScrollingPlane>();
        for (const char* name : {"BackButton", "HomeButton"}) buttons[name] = Box(name, {1, 1})->AddComponent<GenericButton>();
        GameObject* o = engine.CreateObject("ScreenController");
        o->AddComponent<ButtonController>();
        auto* w = o->AddComponent<WorldSelectScreenController>();
        Frames(1);
        return w;
    }
    std::map<std::string, GenericButton*> buttons;
    GameObject* plane = nullptr;
    GameObject* header = nullptr;
};

TEST_F(WorldSelectScreenTest, TheFourthVisitAsksForAnAdAndOnceLevelTwelveIsOpenEveryVisitDoes) {
    for (int visit = 1; visit <= 5; ++visit) {
        LogCapture log;
        // A new screen for each visit with the count in a static: 1, 2, 3, then 0 with the ad,
        // then 1. The screen sits in no scene, as the method needs neither a frame nor an object.
        WorldSelectScreenController w;
        w.ShowLevelSelectSectionAds();
        EXPECT_EQ(log.Count("ScreenController::ShowInterstitial"), visit == 4 ? 1 : 0) << visit;
        EXPECT_EQ(WorldSelectScreenController::numberOfTimesThisScreenHasBeenVisited, visit == 4 ? 0 : visit % 4) << visit;
    }
    // With level 12 open the count of visits no longer matters: it comes in at 1 and goes to 0
    // with an ad on the first visit already.
    LevelManager::SetUnlocked(12);
    for (int visit = 1; visit <= 3; ++visit) {
        LogCapture log;
        WorldSelectScreenController w;
        w.ShowLevelSelectSectionAds();
        EXPECT_EQ(log.Count("ScreenController::ShowInterstitial"), 1) << visit;
        EXPECT_EQ(WorldSelectScreenController::numberOfTimesThisScreenHasBeenVisited, 0);
    }
}

TEST_F(WorldSelectScreenTest, PagesAreTheAnchorsTaggedItemUpToNinetyNine) {
    // 1, 2, 5 and 99 count, 100 is past the limit and 3 has no tag, which gives 4. The gaps show
    // that a missing number does not end the count.
    for (int i : {1, 2, 5, 99, 100}) {
        GameObject* a = engine.CreateObject("Anchor" + std::to_string(i));
        a->SetTag("Item");
    }
    engine.CreateObject("Anchor3"); // untagged
    auto* w = AddScreen<WorldSelectScreenController>();
    Frames(1);
    EXPECT_EQ(w->pageCount, 4);
}

TEST_F(WorldSelectScreenTest, NextAndPreviousChooseThePageFromThePlanesItem) {
    WorldSelectScreenController* w = MakeWorld(4);
    GenericButton* next = Box("NextButton", {1, 1})->AddComponent<GenericButton>();
    GenericButton* prev = Box("PrevButton", {1, 1})->AddComponent<GenericButton>();
    Frames(1);
    // The index counts from 0 and the page from 1, so the current page is index + 1. Next goes to
    // index + 2 but not past the last page, 4: index 0 gives 2, index 3 stays at 4. Previous goes
    // to index but not below 1: index 3 gives 3, index 0 stays at 1.
    struct Case {
        GenericButton* button;
        int index, page;
    } cases[] = {{next, 3, 4}, {next, 0, 2}, {next, 2, 4}, {prev, 0, 1}, {prev, 1, 1}, {prev, 2, 2}, {prev, 3, 3}};
    for (const Case& c : cases) {
        w->swipingPlane->currentItemIndex = c.index;
        LogCapture log;
        w->HandleButtonClick(*c.button);
        EXPECT_EQ(w->activePageNumber, c.page) << c.button->gameObject().name << " " << c.index;
        EXPECT_TRUE(log.Has("GotoPage " + std::to_string(c.page)));
    }
}

TEST_F(WorldSelectScreenTest, FocusMovesFromBackAndHomeByThePageTable) {
    // A page has ten levels, numbered on from 10 * (page - 1). Left and Up add 6, Right 10, Down
    // 1: on page 2 that is 16, 20 and 11. Pages past the third use the third's numbers, so 4 gives
    // 26 for Up and 7 gives 21 for Down.
    struct Case {
        int page;
        Move move;
        int target;
    } cases[] = {{1, Move::Left, 6},  {1, Move::Right, 10}, {1, Move::Up, 6},  {1, Move::Down, 1},
                 {2, Move::Left, 16}, {2, Move::Right, 20}, {2, Move::Up, 16}, {2, Move::Down, 11},
                 {3, Move::Left, 26}, {3, Move::Right, 30}, {4, Move::Up, 26}, {7, Move::Down, 21}};
    for (const Case& c : cases) EXPECT_EQ(WorldSelectScreenController::FocusTarget(c.page, c.move), c.target);

    WorldSelectScreenController* w = MakeWorld();
    ButtonController* nav = w->GetComponent<ButtonController>();
    w->activePageNumber = 2;
    EXPECT_TRUE(w->HandleTabbingLeft(*buttons["BackButton"]));
    EXPECT_EQ(nav->activeButton.Get(), w->GetLevelButton(16));
    EXPECT_TRUE(w->HandleTabbingDown(*buttons["HomeButton"]));
    EXPECT_EQ(nav->activeButton.Get(), w->GetLevelButton(11));
    EXPECT_FALSE(w->HandleTabbingLeft(*w->GetLevelButton(5))); // not from a level button
    w->activePageNumber = 3;
    // A target with no button returns false and leaves the focus where it was, on 11.
    EXPECT_FALSE(w->HandleTabbingRight(*buttons["BackButton"])); // "30": there are 27 levels
    EXPECT_EQ(nav->activeButton.Get(), w->GetLevelButton(11));
    EXPECT_TRUE(w->HandleTabbingUp(*buttons["BackButton"]));
    EXPECT_EQ(nav->activeButton.Get(), w->GetLevelButton(26));
}

TEST_F(WorldSelectScreenTest, ARewardedResultCreditsTheCarrotsAndSaysSo) {
    // The dialog and its text child are made before the screen's first frame, so that they are
    // there when the screen starts.
    GameObject* message = engine.CreateObject("MessageDialog");
    auto* text = engine.CreateObject("Text", &message->transform())->AddComponent<StyledText>();
    message->AddComponent<GenericDialogController>();
    auto* w = AddScreen<WorldSelectScreenController>();
    Frames(1);
    LevelManager::SetAvailableCoins(3);
    // A failed result pays nothing: 3 stays 3, and the good one below makes 3 + 25 = 28.
    w->OnV4VCResult(false, "carrots", 25);
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 3);
    w->OnV4VCResult(true, "carrots", 25);
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 28);
    EXPECT_EQ(text->text, "You received 25 carrots");
    EXPECT_TRUE(message->activeSelf());
    w->OnVideoStarted();
    EXPECT_TRUE(WorldButton::isVideoPlaying);
    w->OnVideoFinished(true);
    EXPECT_FALSE(WorldSelectScreenController::isVideoPlaying);
}

TEST_F(WorldSelectScreenTest, TheBarsAndThePlaneSitAtTheScreensEdgesAndTheHeaderShowsAtTheTop) {
    WorldSelectScreenController* w = MakeWorld();
    float top = w->topPosition.y, bottom = w->bottomPosition.y;
    EXPECT_NEAR(engine.Find("WorldScrollingPlaneTopBar")->transform().position().y, top, 1e-4);
    // The bottom bar is 1 high, so its centre 0.5 above the edge puts its lower side on the edge.
    EXPECT_NEAR(engine.Find("WorldScrollingPlaneBottomBar")->transform().position().y, bottom + 0.5f, 1e-4);
    EXPECT_NEAR(plane->transform().position().y, top - 2, 1e-4);
    Transform& bar = engine.Find("WorldScrollingPlaneBottomBar")->transform();
    EXPECT_TRUE(bar.Find("TV")->gameObject().activeSelf());
    EXPECT_FALSE(bar.Find("NonTV")->gameObject().activeSelf());
    EXPECT_EQ(w->levelButtons.size(), 27u);
    EXPECT_EQ(w->pageCount, 3);
    EXPECT_TRUE(header->activeSelf());
    Vec3 p = plane->transform().position();
    // The header shows while the plane rests at its top position; one unit up is enough to hide
    // it.
    plane->transform().SetPosition({p.x, p.y + 1, p.z});
    Frames(1);
    EXPECT_FALSE(header->activeSelf());
}

TEST_F(WorldSelectScreenTest, AnEmptySceneIsLoggedNotFollowed) {
    LogCapture log;
    auto* w = AddScreen<WorldSelectScreenController>();
    Frames(2);
    EXPECT_TRUE(log.Contains("no WorldScrollingPlane"));
    EXPECT_TRUE(log.Contains("no WorldScrollingPlaneTopBar"));
    EXPECT_EQ(w->pageCount, 0);
}

TEST_F(WorldSelectScreenTest, EscapeLeavesForTheTitleThroughTheLoadingScreen) {
    MakeWorld();
    input.QueueKey(KeyCode::Escape, true);
    // Two frames cover the key and the switch. The loading scene here is a marker, so the engine
    // stays in it and does not go on to the title.
    Frames(2);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "TitleScene");
    EXPECT_EQ(engine.CurrentSceneName(), "LoadingScene");
}

TEST_F(WorldSelectScreenTest, TheListScreensGoBackToTheWorldDirectly) {
    // Both list screens go through the same steps; they differ in the name prefix, and the card
    // sets also have a random toggle.
    for (bool cardSets : {false, true}) {
        const std::string prefix = cardSets ? "" : "Level";
        Box(prefix + "ScrollingPlaneBottomBar", {20, 1});
        Box(prefix + "ScrollingPlaneTopBar", {20, 2});
        GameObject* list = Box(prefix + "ScrollingPlane", {20, 4});
        GameObject* buttonsObject = engine.CreateObject("Level Buttons", &list->transform());
        Box("A", {1, 1}, &buttonsObject->transform())->AddComponent<GenericButton>();
        if (cardSets) Box("RandomToggle", {1, 1}, &list->transform())->AddComponent<ToggleButton>();
        GameObject* dialog = engine.CreateObject("CantPlay");
        GameObject* o = engine.CreateObject("ScreenController");
        auto* nav = o->AddComponent<ButtonController>();
        ScreenController* s = nullptr;
        if (cardSets) {
            auto* c = o->AddComponent<CardSetSelectScreenController>();
            // Handed over before the first frame, in which the screen centres the dialog and hides
            // it.
            c->cantPlayLevelDialog = dialog;
            s = c;
        } else {
            auto* l = o->AddComponent<LevelSelectScreenController>();
            l->cantPlayLevelDialog = dialog;
            s = l;
        }
        Frames(1);
        float t = s->topPosition.y, b = s->bottomPosition.y;
        EXPECT_NEAR(list->transform().position().y, t - 3, 1e-4) << cardSets;
        EXPECT_NEAR(dialog->transform().position().y, (t + b) / 2, 1e-4);
        EXPECT_FALSE(dialog->activeSelf());
        // Just the button under Level Buttons is listed: the toggle lies on the plane itself and
        // is not taken in.
        EXPECT_EQ(nav->listOfButtons.size(), 1u);
        if (cardSets) {
            EXPECT_TRUE(list->transform().Find("RandomToggle")->gameObject().GetComponent<ToggleButton>()->IsOn());
        }
        input.QueueKey(KeyCode::Escape, true);
        Frames(1);
        // Released again, so that the next round's Escape counts as a new press.
        input.QueueKey(KeyCode::Escape, false);
        Frames(1);
        EXPECT_EQ(engine.CurrentSceneName(), "WorldSelectScene") << cardSets;
        // Still empty, as a trip through the loading screen would have left a target here.
        EXPECT_EQ(LoadingScreenController::nextSceneName, "");
    }
}

TEST_F(WorldSelectScreenTest, TheHopLoadsTheLevelSelectSceneOnItsFourthFrame) {
    AddScreen<LoadingLevelSelectorScreenController>();
    // Three frames change nothing; the fourth loads, and as loads are synchronous the scene is
    // current in that same frame.
    Frames(3);
    EXPECT_NE(engine.CurrentSceneName(), "LevelSelectScene");
    Frames(1);
    EXPECT_EQ(engine.CurrentSceneName(), "LevelSelectScene");
}

} // namespace
