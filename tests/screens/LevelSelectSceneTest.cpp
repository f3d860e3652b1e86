// The shipped world scene from a prepared save: its objects, paging by keys, buying a level with
// carrots and launching it, the sixth press of a level that cannot be bought, and what is stored.
#include "ScreenFixture.h"
#include "platform/input/Input.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/StyledText.h"
#include "progress/LevelManager.h"
#include "screens/WorldSelectScreenController.h"
#include "widgets/SwipingPlane.h"
#include "widgets/WorldButton.h"

using namespace platform;

namespace {

// Fixture over a small save: levels 1 to 3 are unlocked and beaten, and 30 carrots are in hand.
// That makes level 4 the first locked one, and it can be paid for.
class LevelSelectSceneTest : public ScreenTest {
protected:
    // The save is written here, before a test calls Open, so the scene finds it when it loads. A
    // test that needs other values changes them before Open.
    LevelSelectSceneTest() {
        engine.SetAssetRoot(NR_SOURCE_ASSETS);
        WorldSelectScreenController::numberOfTimesThisScreenHasBeenVisited = 0;
        LevelManager::levelNo = -1;
        for (int n = 1; n <= 3; ++n) {
            LevelManager::SetUnlocked(n);
            LevelManager::SetBeaten(n);
        }
        LevelManager::SetAvailableCoins(30);
    }
    // The level number is static; -1 stands for no level launched, and the tests rely on starting
    // from it.
    ~LevelSelectSceneTest() override { LevelManager::levelNo = -1; }
    // The screen is handed over through a field because ASSERT_NE can only be used in a function
    // that returns void.
    void Open() {
        engine.LoadScene("LevelSelectScene");
        Frames(2);
        world = engine.FindObjectOfType<WorldSelectScreenController>();
        ASSERT_NE(world, nullptr);
    }
    // One press takes 15 frames, one held and fourteen released, so that consecutive presses stay
    // clearly apart.
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        Frames(1);
        input.QueueKey(k, false);
        Frames(14);
    }
    // Level objects are named by their number, so Level(4) looks up "4". The number has to exist
    // in the loaded scene, as the result of Find is used directly.
    WorldButton* Level(int n) const { return engine.Find(std::to_string(n))->GetComponent<WorldButton>(); }
    WorldSelectScreenController* world = nullptr;
};

TEST_F(LevelSelectSceneTest, TheSceneHoldsTheWorldScreen) {
    Open();
    EXPECT_EQ(world->levelButtons.size(), 27u);
    EXPECT_EQ(world->pageCount, 3);
    for (const char* name : {"HeaderText", "BackButton", "HomeButton", "NextButton", "PrevButton", "WorldScrollingPlaneTopBar",
                             "WorldScrollingPlaneBottomBar"})
        EXPECT_NE(engine.Find(name), nullptr) << name;
    EXPECT_FALSE(Level(3)->isLocked);
    EXPECT_TRUE(Level(4)->isLocked);
}

TEST_F(LevelSelectSceneTest, KeysPageAndBuyALevelThatIsThenLaunched) {
    Open();
    SwipingPlane* plane = world->swipingPlane.Get();
    ASSERT_NE(plane, nullptr);
    // Three steps stay within the first page, so the plane's target must remain 0.
    for (int i = 0; i < 3; ++i) Key(KeyCode::RightArrow); // focus 1 -> 4
    EXPECT_EQ(plane->targetItemIndex, 0);
    Key(KeyCode::Return); // 4 costs 10 of the 30 carrots
    Seconds(0.5f);
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 20);
    EXPECT_TRUE(LevelManager::IsUnlocked(4));
    EXPECT_EQ(Preferences::GetInt("lastUnlockedLevelNumber", 0), 4);
    // No further key is pressed: the purchase alone leads on to the launch.
    Seconds(2);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");

}

TEST_F(LevelSelectSceneTest, TheFocusRunsOverThePageEdgeAndThePlaneFollows) {
    Open();
    SwipingPlane* plane = world->swipingPlane.Get();
    ASSERT_NE(plane, nullptr);
    // Four presses walk from 1 to 5 and the fifth jumps to 11 on the next page. The plane counts
    // its items from 0 and the screen its pages from 1, so index 1 and page 2 name the same place.
    for (int i = 0; i < 5; ++i) Key(KeyCode::RightArrow); // 1 -> 5, then over the edge to 11
    Seconds(1);
    EXPECT_EQ(plane->currentItemIndex, 1);
    EXPECT_EQ(world->activePageNumber, 2);
    EXPECT_NEAR(engine.Find("WorldScrollingPlane")->transform().position().x, -20, 1e-3);
}

TEST_F(LevelSelectSceneTest, TheSixthPressOpensALevelThatCannotBeBoughtAndKeepsTheScrollPosition) {
    Open();
    WorldButton* b = Level(9);
    // Five presses change neither the level number nor the carrots. A dialog left open is closed
    // after each, so the next press does not happen underneath it.
    for (int i = 0; i < 5; ++i) {
        b->HandleKeyDownFromNonTouch();
        Seconds(0.5f);
        if (GenericDialogController* d = GenericDialogController::CurrentlyVisibleDialog()) d->HideWithoutAnimation();
    }
    EXPECT_EQ(LevelManager::levelNo, -1);
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 30);
    // Noted before the sixth press, to compare with what the launch stores. The fallback of -99
    // below makes a value that was not stored stand out.
    const float planeY = engine.Find("WorldScrollingPlane")->transform().position().y;
    b->HandleKeyDownFromNonTouch();
    Seconds(0.7f);
    EXPECT_EQ(LevelManager::levelNo, 9);
    // Opening level 9 this way also marks the levels before it as beaten, including 4 to 8, which
    // the prepared save had left untouched.
    for (int n = 1; n < 9; ++n) EXPECT_TRUE(LevelManager::IsBeaten(n)) << n;
    EXPECT_TRUE(LevelManager::IsUnlocked(9));
    EXPECT_FLOAT_EQ(Preferences::GetFloat("lastWorldSelectScrollYPos", -99), planeY);
    EXPECT_EQ(LoadingScreenController::nextSceneName, "GameScene");
}

TEST_F(LevelSelectSceneTest, ALockedLevelShowsTheDialogWithItsPrice) {
    // Replaces the fixture's 30 before the scene loads: 5 carrots are fewer than the price of 10,
    // so the press must end in the dialog and not in a purchase.
    LevelManager::SetAvailableCoins(5);
    Open();
    Level(4)->HandleKeyDownFromNonTouch();
    Seconds(0.5f);
    GameObject* dialog = engine.Find("CantPlayLevelDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->transform().Find("Text")->gameObject().GetComponent<StyledText>()->text,
              WorldButton::NeedCarrotsText(10));
    EXPECT_TRUE(GenericDialogController::isDialogVisible);
}

// A tap lands on the level button, not on the plane behind it; a drag from a button moves the plane.
TEST_F(LevelSelectSceneTest, ATapBuysAndADragFromAButtonSwipesThePage) {
    // Only this test goes through real pointer input, while the others use keys or call the
    // button. The system is added before the scene opens.
    engine.Add<PointerSystem>();
    Open();
    // Looks the object up by name at each call, so it also gives the right place after the scene
    // is loaded again below.
    auto screenOf = [&](const char* name) {
        return Camera::main()->WorldToScreenPoint(engine.Find(name)->transform().position());
    };
    Vec3 p = screenOf("4");
    input.QueueMouseMove(p.x, p.y);
    input.QueueMouseButton(0, true);
    Frames(1);
    input.QueueMouseButton(0, false);
    Frames(1);
    Seconds(0.5f);
    EXPECT_EQ(LevelManager::GetAvailableCoins(), 20);
    EXPECT_TRUE(LevelManager::IsUnlocked(4));

    // The tap has launched level 4, so both traces of it are wiped. Otherwise the final check on
    // the level number could not tell a drag from a press.
    LoadingScreenController::nextSceneName.clear();
    LevelManager::levelNo = -1;
    engine.LoadScene("LevelSelectScene");
    Frames(2);
    // Loading the scene again replaces its objects, so the pointer from the first half must not be
    // used any longer.
    world = engine.FindObjectOfType<WorldSelectScreenController>();
    Vec3 from = screenOf("5");
    input.QueueMouseMove(from.x, from.y);
    input.QueueMouseButton(0, true);
    Frames(1);
    // Ten moves of 60 pixels, one in each frame, add up to 600 to the left. Spreading them over
    // frames lets the plane follow the pointer before the button is released.
    for (int i = 1; i <= 10; ++i) {
        input.QueueMouseMove(from.x - 60.0f * static_cast<float>(i), from.y);
        Frames(1);
    }
    input.QueueMouseButton(0, false);
    Frames(1);
    Seconds(1.5f);
    EXPECT_EQ(world->swipingPlane->currentItemIndex, 1) << "one page on";
    EXPECT_EQ(LevelManager::levelNo, -1) << "the drag is no press of 5";
}

} // namespace
