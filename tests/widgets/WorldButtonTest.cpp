// Level buttons: their looks by the stored progress, the unlock rules (previous level beaten, coin
// cost, the sixth press), the launch through the loading screen and the saved scroll position.
#include "ButtonFixture.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "progress/LevelManager.h"
#include "widgets/CardSetButton.h"
#include "widgets/LevelLauncher.h"
#include "widgets/ScrollingPlane.h"
#include "widgets/WorldButton.h"

namespace widgets_test {

// Takes the place of the dialog's text component. It writes each text it is sent to the same call
// log as RecordGoTo, so one search with Has covers both dialogs and scene changes.
class LockedDialogProbe : public platform::Component {
    NR_COMPONENT(LockedDialogProbe, platform::Component)
public:
    void ShowText(std::string text) { Calls().push_back("Dialog " + text); }
};

namespace {

using platform::GameObject;
using platform::Preferences;

// Installed as LevelLauncher::goTo, so a launch leaves an entry in the log and no scene is loaded.
void RecordGoTo(const std::string& scene) { Calls().push_back("GoTo " + scene); }

class WorldButtonTest : public ButtonTest {
protected:
    WorldButtonTest() {
        LevelLauncher::goTo = &RecordGoTo;
        // -1 means that no level has been chosen; tests compare against it to show that a press
        // launched nothing.
        LevelManager::levelNo = -1;
        LevelManager::clickedLevelButtonNumber = -1;
        WorldButton::isVideoPlaying = false;
        dialog = engine.CreateObject("CantPlayLevelDialog");
        dialog->AddComponent<LockedDialogProbe>();
        WorldButton::cantPlayLevelDialog = dialog;
    }
    ~WorldButtonTest() override {
        // These statics outlive the fixture. Left alone, they would carry the recorder, a dialog
        // owned by a destroyed engine and the chosen level into the next test.
        LevelLauncher::goTo = nullptr;
        WorldButton::cantPlayLevelDialog = {};
        LevelManager::levelNo = -1;
        LevelManager::clickedLevelButtonNumber = -1;
    }
    WorldButton* Level(const std::string& name) {
        return MakeButton<WorldButton>(name, {"Highlighter", "DownState", "LockIcon", "CheckIcon", "Text"});
    }
    // One key activation and the bounce that follows it, up to the dialog or the delayed launch.
    void Activate(WorldButton& b) {
        b.HandleKeyDownFromNonTouch();
        Seconds(0.4f);
    }
    static bool Child(const WorldButton& b, const char* name) {
        // The result of Find is used unchecked, so the name has to be one of the children that
        // Level creates.
        return b.transform().Find(name)->gameObject().activeSelf();
    }
    static bool Has(const std::string& call) {
        return std::find(Calls().begin(), Calls().end(), call) != Calls().end();
    }
    GameObject* dialog = nullptr;
};

TEST_F(WorldButtonTest, LevelNumberComesFromTheWholeName) {
    struct Case {
        const char* name;
        // One character that is not part of the number spoils the whole name, so "3a" and " 4"
        // give 0 and not 3 or 4. A leading zero is still decimal. "-2" comes back as -2, so the
        // parser leaves the range check to its callers.
        int level;
    } cases[] = {{"1", 1}, {"27", 27}, {"07", 7}, {"3a", 0}, {"", 0}, {"Level", 0}, {" 4", 0}, {"-2", -2}};
    for (const Case& c : cases) EXPECT_EQ(WorldButton::ParseLevelNo(c.name), c.level) << c.name;
}

TEST_F(WorldButtonTest, LooksFollowTheStoredProgress) {
    LevelManager::SetUnlocked(2);
    LevelManager::SetBeaten(2);
    WorldButton* first = Level("1");
    WorldButton* open = Level("2");
    // Level 2 is beaten, yet level 3 stays locked: beating the previous level does not open the
    // next one by itself.
    WorldButton* locked = Level("3");
    EXPECT_FALSE(first->isLocked);
    EXPECT_FALSE(Child(*first, "LockIcon"));
    EXPECT_FALSE(Child(*first, "CheckIcon"));
    EXPECT_FALSE(open->isLocked);
    EXPECT_TRUE(Child(*open, "CheckIcon"));
    EXPECT_TRUE(locked->isLocked);
    EXPECT_TRUE(Child(*locked, "LockIcon"));
    EXPECT_EQ(locked->levelNo, 3);
}

TEST_F(WorldButtonTest, AnOpenLevelLaunchesThroughTheLoadingScreenAndSavesTheScrollPosition) {
    GameObject* plane = engine.CreateObject("WorldScrollingPlane");
    plane->transform().SetPosition({0, 2.5f, 0});
    plane->AddComponent<ScrollingPlane>();
    WorldButton* b = Level("1");
    // Dropped here so that entries logged while the button was being made can't satisfy the checks
    // below.
    Calls().clear();
    Activate(*b);
    EXPECT_EQ(LevelManager::levelNo, 1);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("lastWorldSelectScrollYPos", 0), 2.5f);
    // The level and scroll position are already stored 0.4 s after the key, while the scene change
    // follows between 0.4 and 0.7 s.
    EXPECT_FALSE(Has("GoTo GameScene"));
    Seconds(0.3f);
    EXPECT_TRUE(Has("GoTo GameScene"));
}

TEST_F(WorldButtonTest, ALockedLevelAfterAnUnbeatenOneShowsWhy) {
    WorldButton* b = Level("3");
    Calls().clear();
    Activate(*b);
    // Longer than the wait before a bought level launches, so a launch that was merely delayed
    // would show up here.
    Seconds(3);
    EXPECT_TRUE(Has(std::string("Dialog ") + WorldButton::kPreviousNotBeatenText));
    // The refused button is still remembered as the clicked one; only levelNo stays untouched.
    EXPECT_EQ(LevelManager::clickedLevelButtonNumber, 3);
    EXPECT_EQ(LevelManager::levelNo, -1);
    EXPECT_FALSE(Has("GoTo GameScene"));
}

// The cost of level n is the table's entry n - 1, first and last entries included.
TEST_F(WorldButtonTest, ABuyableLevelCostsItsEntryOfTheCoinTable) {
    for (int level : {2, 27}) {
        const int cost = LevelManager::levelCoinsRequirement[static_cast<size_t>(level - 1)];
        LevelManager::SetBeaten(level - 1);
        // One coin short, with the previous level beaten, so the price is the only thing left to
        // refuse the press.
        LevelManager::SetAvailableCoins(cost - 1);
        WorldButton* b = Level(std::to_string(level));
        Calls().clear();
        Activate(*b);
        EXPECT_TRUE(Has("Dialog " + WorldButton::NeedCarrotsText(cost))) << level;
        EXPECT_EQ(LevelManager::GetAvailableCoins(), cost - 1);
        EXPECT_TRUE(b->isLocked);

        // Three coins over the price: a balance of 3 afterwards shows that exactly the cost was
        // taken, and taken once.
        LevelManager::SetAvailableCoins(cost + 3);
        Calls().clear();
        Activate(*b);
        EXPECT_EQ(LevelManager::GetAvailableCoins(), 3) << level;
        EXPECT_EQ(LevelManager::levelNo, level);
        EXPECT_FALSE(b->isLocked);
        EXPECT_EQ(Preferences::GetInt("level" + std::to_string(level) + "isUnlocked", 0), 1);
        EXPECT_EQ(Preferences::GetInt("lastUnlockedLevelNumber", 0), level);
        // A bought level waits longer than an open one. Nothing has launched 1.9 s after the key
        // (0.4 + 1.5), and the scene change has come by 2.5 s.
        Seconds(1.5f);
        EXPECT_FALSE(Has("GoTo GameScene"));
        Seconds(0.6f);
        EXPECT_TRUE(Has("GoTo GameScene")) << level;
    }
    EXPECT_EQ(LevelManager::levelCoinsRequirement.front(), 0);
    EXPECT_EQ(LevelManager::levelCoinsRequirement.back(), 40);
}

TEST_F(WorldButtonTest, TheSixthActivationOfALockedLevelOpensItAndEveryLevelBelow) {
    WorldButton* b = Level("5");
    // Level 4 is not beaten, so these five presses are refused, but each one still counts.
    for (int i = 0; i < 5; ++i) Activate(*b);
    EXPECT_EQ(b->clickCount, 5);
    EXPECT_EQ(LevelManager::levelNo, -1);
    EXPECT_FALSE(LevelManager::IsUnlocked(5));
    Calls().clear();
    Activate(*b);
    Seconds(0.3f);
    EXPECT_EQ(LevelManager::levelNo, 5);
    // Levels 1 to 4 become both unlocked and beaten. Level 5 itself is only unlocked, as it has
    // yet to be played.
    for (int n = 1; n < 5; ++n) {
        EXPECT_TRUE(LevelManager::IsUnlocked(n)) << n;
        EXPECT_TRUE(LevelManager::IsBeaten(n)) << n;
    }
    EXPECT_TRUE(LevelManager::IsUnlocked(5));
    EXPECT_FALSE(LevelManager::IsBeaten(5));
    EXPECT_TRUE(Has("GoTo GameScene"));
}

TEST_F(WorldButtonTest, AButtonWhoseNameIsNoLevelNeitherBuysNorLaunches) {
    // "Bonus" parses to 0, while "0" and "28" are numbers that lie just outside the levels 1 to
    // 27.
    for (const char* name : {"Bonus", "0", "28"}) {
        LevelManager::SetAvailableCoins(100);
        WorldButton* b = Level(name);
        platform::LogCapture log;
        Calls().clear();
        // Six presses reach the count that opens a locked level, so this also shows that the rule
        // does not apply to such a name. Each press logs one message.
        for (int i = 0; i < 6; ++i) Activate(*b);
        Seconds(3);
        EXPECT_EQ(log.Count("is not a level number"), 6) << name;
        EXPECT_EQ(LevelManager::GetAvailableCoins(), 100);
        EXPECT_EQ(LevelManager::levelNo, -1);
        EXPECT_FALSE(Has("GoTo GameScene"));
        // rfind with position 0 matches only at the start, so this rejects a dialog with any text.
        for (const std::string& c : Calls()) EXPECT_NE(c.rfind("Dialog", 0), 0u) << c;
    }
}

TEST_F(WorldButtonTest, PressesWaitWhileARewardedVideoPlays) {
    WorldButton* b = Level("1");
    WorldButton::isVideoPlaying = true;
    Tap();
    Seconds(1);
    EXPECT_EQ(b->clickCount, 0);
    WorldButton::isVideoPlaying = false;
    Tap();
    Seconds(0.5f);
    // The count is 1 and not 2: the tap made during the video is dropped, not kept for later.
    EXPECT_EQ(b->clickCount, 1);
}

TEST_F(WorldButtonTest, HighlightFadesTheHighlighterInAndOut) {
    WorldButton* b = Level("1");
    b->Highlight();
    // 55 frames, by which time the fade must have settled within 0.0001 of its end value.
    Seconds(1.1f);
    EXPECT_NEAR(b->highlighterAlpha, 1, 1e-4);
    b->Unhighlight();
    Seconds(1.1f);
    EXPECT_NEAR(b->highlighterAlpha, 0, 1e-4);
    EXPECT_TRUE(Child(*b, "Highlighter")); // it fades, the object stays
}

TEST_F(WorldButtonTest, ACardSetButtonRecordsItsSetAndGoesToTheBoard) {
    // The scene to open is taken from this static, and the recorded set name from the button's
    // object name.
    LevelManager::boardName = "BoardScene";
    CardSetButton* b = MakeButton<CardSetButton>("Animals", {"Selected"});
    EXPECT_FALSE(b->transform().Find("Selected")->gameObject().activeSelf());
    Calls().clear();
    b->HandleKeyDownFromNonTouch();
    Seconds(0.5f);
    EXPECT_EQ(b->clickCount, 1);
    EXPECT_EQ(LevelManager::cardSetName, "Animals");
    EXPECT_TRUE(Has("GoTo BoardScene"));
    // The fixture's destructor does not reset these two statics, so the test clears them itself.
    LevelManager::boardName.clear();
    LevelManager::cardSetName.clear();
}

} // namespace
} // namespace widgets_test

// Binds the method to the message name, so that a ShowText message sent by name reaches the probe.
inline void widgets_test::LockedDialogProbe::Reflect(platform::TypeBuilder<LockedDialogProbe>& b) {
    b.Message<&LockedDialogProbe::ShowText>("ShowText");
}
