/*
 * Exercises the keypad, sound and music toggles, the difficulty button's labels and the touch flag
 * set by a press. The toggle tests put the stored value, or the object being switched, in place
 * before MakeButton, because their first expectations read the state the button took on when it
 * was made. A tap then has to change the button, the object it controls and the stored preference
 * together.
 */
#include "ButtonFixture.h"

#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "platform/Preferences.h"
#include "platform/render/TextMesh.h"
#include "progress/LevelManager.h"
#include "progress/Util.h"
#include "widgets/DifficultyButton.h"
#include "widgets/KeypadToggleButton.h"
#include "widgets/MusicToggleButton.h"
#include "widgets/SoundToggleButton.h"

using namespace platform;
using namespace widgets_test;

TEST_F(ButtonTest, TheKeypadToggleStartsOffWithoutAStoredChoiceAndStoresEveryChange) {
    GameObject* keypad = engine.CreateObject(KeypadToggleButton::kKeypadObjectName);
    auto* k = MakeButton<KeypadToggleButton>("Keypad", {"On", "Off"});
    EXPECT_FALSE(k->IsOn());
    EXPECT_FALSE(keypad->activeSelf());
    // The fallback of -1 tells a stored 0 from a missing key, so this proves that the off state
    // was written without a tap.
    EXPECT_EQ(Preferences::GetInt("keypadVisible", -1), 0);
    Tap();
    EXPECT_TRUE(k->IsOn());
    EXPECT_TRUE(keypad->activeSelf());
    EXPECT_EQ(Preferences::GetInt("keypadVisible", -1), 1);
}

TEST_F(ButtonTest, TheKeypadToggleTakesTheStoredChoice) {
    Preferences::SetInt("keypadVisible", 1);
    auto* k = MakeButton<KeypadToggleButton>("Keypad", {"On", "Off"});
    EXPECT_TRUE(k->IsOn());
    EXPECT_TRUE(k->transform().Find("On")->gameObject().activeSelf());
}

TEST_F(ButtonTest, TheSoundToggleShowsAndSwitchesTheSoundManager) {
    // The sound and music choices are stored as the texts "true" and "false", the keypad choice as
    // the integers 1 and 0.
    Preferences::SetString("soundIsOn", "false");
    auto* sfx = engine.CreateObject("SoundFxManager")->AddComponent<SoundFxManager>();
    auto* s = MakeButton<SoundToggleButton>("Sound", {"On", "Off"});
    EXPECT_FALSE(s->IsOn());
    Tap();
    EXPECT_TRUE(s->IsOn());
    EXPECT_TRUE(sfx->IsOn());
    EXPECT_EQ(Preferences::GetString("soundIsOn", ""), "true");
}

TEST_F(ButtonTest, TheDifficultyButtonShowsGamesAndWinRate) {
    struct Case {
        int wins, losses;
        const char* ratio;
        const char* percent;
    };
    // One win in three games is 33.3 percent and shows as 33. A level without games shows two
    // empty texts, not a rate of 0.
    const Case cases[] = {{1, 0, "1 PLAY", "WIN RATE:100%"}, {1, 1, "2 PLAYS", "WIN RATE:50%"},
                          {1, 2, "3 PLAYS", "WIN RATE:33%"}, {0, 0, "", ""}};
    GameObject* o = engine.CreateObject("Difficulty");
    auto* ratio = engine.CreateObject("RatioText", &o->transform())->AddComponent<TextMesh>();
    auto* percent = engine.CreateObject("PercentText", &o->transform())->AddComponent<TextMesh>();
    auto* d = o->AddComponent<DifficultyButton>();
    int level = 0;
    for (const Case& c : cases) {
        // Each case records its games under a level of its own, 1 to 4, so the counts of one case
        // don't add to the next.
        d->difficultyLevel = ++level;
        // With old text in both labels, the case without games passes only if UpdateWinRate clears
        // them.
        ratio->text = percent->text = "stale";
        for (int i = 0; i < c.wins; ++i) LevelManager::AddWinningGame(level);
        for (int i = 0; i < c.losses; ++i) LevelManager::AddLosingGame(level);
        d->UpdateWinRate();
        EXPECT_EQ(ratio->text, c.ratio) << level;
        EXPECT_EQ(percent->text, c.percent) << level;
    }
}

TEST_F(ButtonTest, TheMusicToggleShowsAndSwitchesTheMusicManager) {
    Preferences::SetString("musicIsOn", "false");
    auto* music = engine.CreateObject("MusicManager")->AddComponent<MusicManager>();
    auto* m = MakeButton<MusicToggleButton>("Music", {"On", "Off"});
    EXPECT_FALSE(m->IsOn());
    EXPECT_TRUE(m->transform().Find("Off")->gameObject().activeSelf());
    Tap();
    EXPECT_TRUE(m->IsOn());
    EXPECT_TRUE(music->IsOn());
    EXPECT_EQ(Preferences::GetString("musicIsOn", ""), "true");
}

TEST_F(ButtonTest, APressTellsTheNavigatorThatTouchIsInUse) {
    MakeButton<GenericButton>("Any");
    // Cleared after the button is made and checked before the release, so only the press can have
    // set the flag.
    Util::SetTouchDetected(false);
    Press();
    EXPECT_TRUE(Util::IsTouchDetected());
    Release();
}
