// The game controller's score, pause and options, the victory, defeat and boss sequences with their
// events, the best score, and the saved run.
#include "ControllerFixture.h"
#include "audio/SoundFxManager.h"
#include "gameplay/SavedRunPart.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"

using namespace controller_test;
using platform::GameObject;
using platform::LogCapture;
using platform::Preferences;
using Strings = std::vector<std::string>;

namespace {

// Additions are multiplied and truncated towards zero; the display follows the designed zeroes.
TEST_F(ControllerTest, ScoreAdditionsAreMultipliedAndTruncatedAndShownWithTheDesignedZeroes) {
    // One wave without any fields is enough here, since the test only needs a running controller.
    AddWave({});
    Load();
    Frames(1);
    // The cases share one controller, so each total builds on the one before. 1.5 x 3 = 4.5 adds
    // 4; 1.5 x -3 = -4.5 takes 4 away, giving 0 and then -4 (rounding down would have taken 5).
    // 1234 brings it to 1230, and 0.5 x 1 truncates to nothing. The minus sign stands in front of
    // the six digits.
    struct Case {
        float multiplier;
        int add;
        int total;
        const char* shown;
    } cases[] = {{1.5f, 3, 4, "000004"}, {1.5f, -3, 0, "000000"}, {1.5f, -3, -4, "-000004"},
                 {1, 1234, 1230, "001230"}, {0.5f, 1, 1230, "001230"}, {1, 0, 1230, "001230"}};
    for (const Case& c : cases) {
        gc->SetScoreMultiplier(c.multiplier);
        gc->AddScore(c.add);
        EXPECT_EQ(gc->score, c.total) << c.multiplier << " x " << c.add;
        EXPECT_EQ(Text("Score/Text"), c.shown);
    }
    // As enemies and items send it: an int, or a float that the receiver truncates.
    GameObject* host = engine.FindWithTag("GameController");
    // From 1230, the int adds 10 and the float 2.9 adds 2, which makes 1242.
    host->SendMessage("SetScoreMultiplier", 1.0f);
    host->SendMessage("AddScore", 10);
    host->SendMessage("AddScore", 2.9f);
    EXPECT_EQ(gc->score, 1242);
}

TEST_F(ControllerTest, VictoryShowsItsScreenRaisesTheWinThenTheGameOverScreenKeepsTheBestScoreUnderLevelOne) {
    // Must be set before the scene is built, because SceneJson reads it to decide whether the
    // screens get an Animation.
    animatedScreens = true; // the victory screen's clip lasts 2 s
    AddWave({{"spawnTime", 0.1}});
    // The level number is both the starting point of the run and the key of the best score; the
    // stored 100 is there to be beaten by the 250 added below.
    LevelManager::levelNo = 1;
    LevelManager::SaveIfHighScore(1, 100);
    LoadAndRun();
    gc->AddScore(250);
    LogCapture log;
    RunUntil([&] { return !Events().empty(); });
    const float wonAt = platform::Time::time();
    EXPECT_EQ(gc->currentWave, 1);
    EXPECT_TRUE(Object("Victory")->activeSelf());
    // The scene places the screen at (5, 5, 4), so this shows it was centred in x and y while its
    // depth of 4 was kept.
    EXPECT_EQ(Object("Victory")->transform().position(), (platform::Vec3{0, 0, 4}));
    EXPECT_TRUE(Object("Stats")->activeSelf());
    // The new score is not stored while the victory screen is up; it is 250 only once the
    // game-over screen has come.
    EXPECT_EQ(LevelManager::GetBestScore(1), 100);

    RunUntil([&] { return Events().size() == 2; });
    EXPECT_NEAR(platform::Time::time() - wonAt, 2.0f, 0.1f) << "the screen's clip plays out first";
    EXPECT_EQ(Events(), (Strings{"GameOverWin", "GameOverScreen.GetInFocus"}));
    EXPECT_FALSE(Object("Victory")->activeSelf());
    // GameOver logs this same text after a win as after a loss; the event list is what tells the
    // two apart.
    EXPECT_TRUE(log.Has("ZARGameController::GameOver calling TriggerGameOverLost"));
    EXPECT_TRUE(gc->IsPlayerDead());
    EXPECT_FALSE(Object("Stats")->activeSelf());
    GameObject* over = Object("GameOverScreen");
    EXPECT_TRUE(over->activeSelf());
    EXPECT_EQ(over->transform().position(), (platform::Vec3{0, 0, 2}));
    EXPECT_EQ(Text("GameOverScreen/Base/Score"), "250");
    EXPECT_FALSE(Object("OptionsButton")->activeSelf());
    EXPECT_FALSE(Object("Inventory")->activeSelf());
    EXPECT_EQ(LevelManager::GetBestScore(1), 250);
}

struct DefeatCase {
    bool animated;
    float gameOverAfter; // seconds from the defeat screen to the game-over screen
};

// Joins the level fixture with a parameter, so the same defeat runs once per screen kind.
class ControllerDefeatTest : public ControllerTest, public ::testing::WithParamInterface<DefeatCase> {};

// "Defeat" from the ship: a second later the defeat screen and the lost event, then the game-over
// screen. Waves go on until then; afterwards nothing more is cleared.
TEST_P(ControllerDefeatTest, DefeatShowsItsScreenRaisesTheLossThenEndsTheWaves) {
    animatedScreens = GetParam().animated;
    // Two quick waves let the run move on during the second before the defeat screen; the third
    // has two drones, so there are enemies left to destroy after the game is over.
    AddWaves(2, {{"spawnTime", 0.1}});
    AddWave({{"spawnTime", 0.1}, {"spawns", Json::array({Spawn("Drone", 2)})}});
    LoadAndRun();
    LogCapture log;
    const float sentAt = platform::Time::time();
    engine.FindWithTag("GameController")->SendMessage("Defeat");
    RunUntil([&] { return !Events().empty(); });
    EXPECT_NEAR(platform::Time::time() - sentAt, 1.0f, 0.1f);
    EXPECT_EQ(Events().front(), "GameOverLost");
    const float lostAt = platform::Time::time();
    // Without a clip the game-over screen follows at once, so the defeat screen may already be
    // closed by this point and can be checked only when animated.
    if (GetParam().animated) {
        EXPECT_TRUE(Object("Defeat")->activeSelf());
        EXPECT_EQ(Object("Defeat")->transform().position(), (platform::Vec3{0, 0, 4}));
    }
    EXPECT_TRUE(log.Has("StartWave currentWave=1 LevelManager.levelNo=2")) << "waves still clear after the message";
    RunUntil([&] { return gc->IsPlayerDead(); });
    EXPECT_NEAR(platform::Time::time() - lostAt, GetParam().gameOverAfter, 0.1f);
    EXPECT_EQ(Events(), (Strings{"GameOverLost", "GameOverScreen.GetInFocus"}));
    EXPECT_FALSE(Object("Defeat")->activeSelf());
    EXPECT_TRUE(Object("GameOverScreen")->activeSelf());

    // Taken after the game is over: the direct calls to WaveCleared and GameOver, and the
    // destroyed enemies below, must not raise this count, repeat the game-over log line or add an
    // event.
    const int starts = log.Count("StartWave");
    gc->WaveCleared();
    gc->GameOver();
    Frames(50); // the last wave's enemy spawns
    std::vector<GameObject*> enemies;
    engine.FindGameObjectsWithTag("Enemy", enemies);
    // Guards the check that follows: with no enemies to destroy, a missing wave start would prove
    // nothing.
    EXPECT_FALSE(enemies.empty());
    for (GameObject* e : enemies) engine.Destroy(e);
    Frames(50);
    EXPECT_EQ(log.Count("StartWave"), starts) << "no wave after the game is over";
    EXPECT_EQ(log.Count("ZARGameController::GameOver calling TriggerGameOverLost"), 1);
    EXPECT_EQ(Events().size(), 2u);
}

// The second case waits 2 s because that is the length of the Flash clip which the fixture writes;
// the first has no clip and so no wait.
INSTANTIATE_TEST_SUITE_P(Screens, ControllerDefeatTest,
                         ::testing::Values(DefeatCase{false, 0.0f}, DefeatCase{true, 2.0f}));

TEST_F(ControllerTest, TheBestScoreIsKeptOnlyWhenBeaten) {
    // A stored value of 0 means that nothing is saved beforehand, so the third case covers a first
    // ever score.
    struct Case {
        int stored;
        int scored;
        int kept;
    } cases[] = {{500, 300, 500}, {500, 800, 800}, {0, 40, 40}};
    AddWave({});
    for (const Case& c : cases) {
        // The store and the level number outlive the scene, so both are set anew for each case
        // before loading. Load also replaces gc, which would otherwise still point into the
        // previous scene.
        Preferences::DeleteAll();
        if (c.stored) LevelManager::SaveIfHighScore(1, c.stored);
        LevelManager::levelNo = 1;
        Load();
        Frames(1);
        gc->AddScore(c.scored);
        gc->GameOver();
        EXPECT_EQ(LevelManager::GetBestScore(1), c.kept) << c.stored << " vs " << c.scored;
    }
}

// A boss wave: the boss event, play held, the boss screen 4 s later; the continue button's WaveCleared
// goes on with the next wave, and the last one wins.
TEST_F(ControllerTest, ABossWaveRaisesTheBossEventHoldsPlayAndShowsItsScreenUntilContinued) {
    AddWave({{"spawnTime", 0.1}, {"isBossLevel", true}});
    AddWave({{"spawnTime", 0.1}});
    LoadAndRun();
    LogCapture log;
    RunUntil([&] { return !Events().empty(); });
    EXPECT_EQ(Events(), Strings{"BossDefeat"});
    EXPECT_EQ(gc->currentWave, 1) << "already at the wave after the boss";
    EXPECT_TRUE(gc->isPaused);
    // 195 frames are 3.9 s and the next 10 reach 4.1 s, which brackets the 4 s delay. The delay
    // runs on although isPaused is set.
    Frames(195);
    EXPECT_FALSE(Object("BossScreen")->activeSelf());
    Frames(10);
    EXPECT_TRUE(Object("BossScreen")->activeSelf());
    EXPECT_EQ(Object("BossScreen")->transform().position(), (platform::Vec3{0, 0, 4}));
    EXPECT_FALSE(Object("OptionsButton")->activeSelf());
    EXPECT_FALSE(Object("Inventory")->activeSelf());
    // Another 4 s. The log was opened after the first wave had started, so a count of 0 means that
    // the second wave has not begun.
    Frames(200);
    EXPECT_EQ(log.Count("StartWave"), 0) << "held until continued";

    // The test raises the level number itself before calling WaveCleared; the next wave's log line
    // then shows level 2 for wave index 1.
    LevelManager::levelNo += 1;
    gc->WaveCleared();
    EXPECT_FALSE(Object("BossScreen")->activeSelf());
    EXPECT_TRUE(log.Has("StartWave currentWave=1 LevelManager.levelNo=2"));
    // This wave has no boss flag and is the last one, so clearing it leads to the normal win.
    RunUntil([&] { return gc->IsPlayerDead(); });
    EXPECT_EQ(Events(), (Strings{"BossDefeat", "GameOverWin", "GameOverScreen.GetInFocus"}));
}

// An endless level that opens its repeats only once won: the first clearing of the last wave wins the
// game and counts the win under the last level; the next clearing goes on into the repeats.
TEST_F(ControllerTest, TheFirstClearingOfTheLastWaveWinsAndTheNextRepeats) {
    AddWave({{"spawnTime", 0.1}});
    AddWave({{"spawnTime", 0.1}});
    controller["endlessMode"] = {{"repeatAfterEnd", true}, {"winFirst", true}, {"repeatFromWave", 0}};
    // Level numbers count from one and wave indexes from zero, so level 2 starts at the second and
    // last of the two waves, and its first clearing is already the win.
    LevelManager::levelNo = 2;
    LoadAndRun();
    RunUntil([&] { return !Events().empty(); });
    EXPECT_EQ(Events().front(), "GameOverWin");
    EXPECT_EQ(gc->endlessMode.repeatCount, 0);
    EXPECT_EQ(LevelManager::GetNumberOfWins(2), 1);

    // The event list is static and keeps its entries across a load, so it is emptied to show that
    // the second run raises none. The preferences are kept on purpose: the stored win is what sets
    // this run apart from the first.
    Events().clear();
    LevelManager::levelNo = 2;
    LoadAndRun();
    LogCapture log;
    // One repeat begun means that the last wave was cleared again; the win count staying at 1
    // shows it was not taken for a second victory.
    RunUntil([&] { return gc->endlessMode.repeatCount == 1; });
    EXPECT_TRUE(Events().empty()) << "a won game goes on into its repeats";
    EXPECT_EQ(LevelManager::GetNumberOfWins(2), 1);
}

TEST_F(ControllerTest, TheWaveStartAndTheVictoryPlayTheirSoundsThroughTheSoundEffectsManager) {
    // The instance pointer is static and would outlive a manager from another test's engine, so it
    // is cleared before this manager is made and again at the end.
    SoundFxManager::mInstance = nullptr;
    for (const char* name : {"waveStart", "win", "win2"})
        platform::AudioClips::Add(name, platform::AudioClip::FromSamples(name, std::vector<float>(3 * 8000, 0.5f), 1, 8000));
    controller["audioWave"] = "waveStart";
    controller["victorySound"] = "win";
    controller["victorySound2"] = "win2";
    AddWave({{"spawnTime", 0.1}});
    // Created before the scene loads, so the manager is already there when the controller starts
    // its first wave and plays that wave's sound.
    SoundFxManager* fx = engine.CreateObject("SoundFxManager")->AddComponent<SoundFxManager>();
    Load(); // the manager outlives the scene switch
    Frames(1);
    const platform::AudioClipRef waveStart("waveStart"), win("win"), win2("win2");
    EXPECT_TRUE(fx->IsPlaying(waveStart));
    EXPECT_FALSE(fx->IsPlaying(win));
    RunUntil([&] { return fx->IsPlaying(win); });
    EXPECT_FALSE(fx->IsPlaying(win2));
    // 52 frames are 1.04 s, just past the one-second gap between the two victory sounds.
    Frames(52);
    EXPECT_TRUE(fx->IsPlaying(win2)) << "a second after the first";
    SoundFxManager::mInstance = nullptr;
}

TEST_F(ControllerTest, OptionsPauseAndSpeedSetThePauseFlagAndTheTimeScaleAsAsked) {
    AddWave({});
    Load();
    Frames(1);
    GameObject* host = engine.FindWithTag("GameController");
    // A speed other than 1 is chosen so that the checks below can tell a return to the game speed
    // from a plain reset to 1.
    host->SendMessage("GameSpeed", 2.0f);
    EXPECT_EQ(platform::Time::timeScale(), 2.0f);

    gc->ToggleOptions();
    EXPECT_TRUE(gc->isPaused);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    EXPECT_TRUE(Object("Options")->activeSelf());
    // The menu is built at (3, 4, 2), so opening it centres it in x and y and keeps its depth.
    EXPECT_EQ(Object("Options")->transform().position(), (platform::Vec3{0, 0, 2}));
    // The order counts as well: the options menu gains the focus before the inventory loses it,
    // and closing reverses the roles in the same order.
    EXPECT_EQ(Events(), (Strings{"Options.GetInFocus", "Inventory.GetOutOfFocus"}));
    Events().clear();
    gc->ToggleOptions();
    EXPECT_FALSE(gc->isPaused);
    EXPECT_EQ(platform::Time::timeScale(), 2.0f) << "back at the game speed";
    EXPECT_FALSE(Object("Options")->activeSelf());
    EXPECT_EQ(Events(), (Strings{"Options.GetOutOfFocus", "Inventory.GetInFocus"}));

    // The same pause is reached here by message, without the options menu; it must stop time and
    // give back the speed of 2 in the same way.
    host->SendMessage("PauseGame");
    EXPECT_TRUE(gc->isPaused);
    EXPECT_EQ(platform::Time::timeScale(), 0.0f);
    host->SendMessage("UnpauseGame");
    EXPECT_FALSE(gc->isPaused);
    EXPECT_EQ(platform::Time::timeScale(), 2.0f);
}

// WaveIsCleared stays true during the wait before the first wave, which makes it a probe for that
// wait. The 2 s spent paused must not count. After that, 20 frames (0.4 s) are too few and 30
// frames (0.6 s) are enough.
TEST_F(ControllerTest, TheWaveStartWaitStandsStillWhilePaused) {
    AddWave({});
    Load();
    Frames(1);
    gc->PauseGame();
    Frames(100);
    EXPECT_TRUE(gc->WaveIsCleared());
    gc->UnpauseGame();
    Frames(20);
    EXPECT_TRUE(gc->WaveIsCleared());
    Frames(10);
    EXPECT_FALSE(gc->WaveIsCleared());
}

// ---------------------------------------------------------------- the saved run

class ControllerProgressTest : public ControllerTest {
protected:
    // The fixture's base constructor has already filled the controller's fields, so this only adds
    // one more; it takes effect at the next Load.
    ControllerProgressTest() { controller["saveProgress"] = true; }
    // The scene name is joined to the word with nothing between them, as in "GameScenescore". The
    // name matches the one that Load gives the scene.
    static std::string Key(const std::string& word) { return "GameScene" + word; }
};

TEST_F(ControllerProgressTest, EachWaveStartSavesTheRunUnderTheScenesName) {
    AddWave({{"spawnTime", 0.1}});
    AddWave({});
    LoadAndRun();
    EXPECT_EQ(engine.CurrentSceneName(), "GameScene");
    gc->AddScore(70);
    // Set after loading, because the load at start writes the ship's fields itself; the save at
    // the second wave's start must pick up these values.
    Ship()->speed = 5.5f;
    Ship()->weaponIndex = 3; // the load at start set it to 0, as nothing was saved yet
    RunUntil([&] { return gc->currentWave == 1; });
    // The fallback of -1 separates a missing key from a stored 0, which matters for repeatCount,
    // whose saved value is 0.
    EXPECT_EQ(Preferences::GetInt(Key("currentWave"), -1), 1);
    EXPECT_EQ(Preferences::GetInt(Key("repeatCount"), -1), 0);
    EXPECT_EQ(Preferences::GetInt(Key("score"), -1), 70);
    EXPECT_EQ(Preferences::GetFloat(Key("speed"), -1), 5.5f);
    EXPECT_EQ(Preferences::GetInt(Key("weapon"), -1), 3);
    EXPECT_FALSE(Preferences::HasKey(Key("backgroundColor"))) << "no colour animator in this scene";
    EXPECT_FALSE(Preferences::HasKey(Key("itemIndex")));
}

// The ship removes itself a while after its death; a wave that starts after that saves nothing.
TEST_F(ControllerProgressTest, WithoutALivingShipNothingIsSaved) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument, since the table is static in shape and the ship exists
        // only after the case has loaded its scene.
        std::function<void(ControllerTest&)> loseShip;
    } cases[] = {
        {"ship destroyed", [](ControllerTest& t) { t.engine.Destroy(t.Object("Ship")); }},
        {"ship at zero health", [](ControllerTest& t) { t.Ship()->health = 0; }},
    };
    AddWave({{"spawnTime", 0.1}});
    AddWave({});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences::DeleteAll();
        // The first case has moved the level number on, so it is put back to -1 to let the next
        // case begin at the first wave again.
        LevelManager::levelNo = -1;
        LoadAndRun();
        ASSERT_EQ(Preferences::GetInt(Key("currentWave"), -1), 0) << "saved as the first wave started";
        c.loseShip(*this);
        gc->AddScore(10);
        RunUntil([&] { return gc->currentWave == 1; });
        // Still the 0 saved at the first wave's start, and the 10 points added since are not
        // stored, so the second wave's start wrote nothing.
        EXPECT_EQ(Preferences::GetInt(Key("currentWave"), -1), 0);
        EXPECT_EQ(Preferences::GetInt(Key("score"), -1), 0);
    }
}

TEST_F(ControllerProgressTest, ASavedRunIsRestoredAtStartButTheChosenLevelDecidesTheWave) {
    // The saved wave 2 is there to be overruled: the level number is -1 from the fixture, so the
    // run starts at wave 0 while the repeats, score, speed and weapon come from the save.
    Preferences::SetInt(Key("currentWave"), 2);
    Preferences::SetInt(Key("repeatCount"), 2);
    Preferences::SetInt(Key("score"), 1234);
    Preferences::SetFloat(Key("speed"), 6.5f);
    Preferences::SetInt(Key("weapon"), 2);
    AddWaves(3);
    Load();
    Frames(1);
    EXPECT_EQ(gc->currentWave, 0);
    EXPECT_EQ(gc->endlessMode.repeatCount, 2);
    EXPECT_EQ(gc->score, 1234);
    EXPECT_EQ(Text("Score/Text"), "001234");
    EXPECT_EQ(Ship()->speed, 6.5f);
    EXPECT_EQ(Ship()->weaponIndex, 2);
}

TEST_F(ControllerProgressTest, ASavedRunLoadsWithoutAShip) {
    withShip = false;
    Preferences::SetInt(Key("score"), 77);
    // A ship value is stored although no ship exists, so the load has to pass over it and still
    // restore the score.
    Preferences::SetFloat(Key("speed"), 6.5f);
    AddWave({});
    Load();
    Frames(1);
    EXPECT_EQ(gc->score, 77);
    EXPECT_FALSE(gc->playerObject);
}

// Stands for the colour animator or the item spawner: one number kept with the run.
class RunNumber : public platform::Component, public ZAR::SavedRunPart {
    NR_COMPONENT(RunNumber, platform::Component)
public:
    const char* RunKeyWord() const override { return word; }
    int32_t RunValue() const override { return value; }
    void RestoreRun(int32_t v) override {
        value = v;
        restored.push_back(v);
    }
    const char* word = "";
    int32_t value = 0;
    // Keeps each restored number in order, so a test can tell one restore from several, and a part
    // that was never restored from one given its own value back.
    std::vector<int32_t> restored;
};
// Nothing is declared for scene data, because the tests set the members directly after adding the
// component.
void RunNumber::Reflect(platform::TypeBuilder<RunNumber>&) {}

TEST_F(ControllerProgressTest, TheNumbersOfTheBackgroundAndOfTheControllersObjectJoinTheRun) {
    Preferences::SetInt(Key("backgroundColor"), 4);
    AddWave({{"spawnTime", 0.1}});
    AddWave({});
    Load();
    // Adds a part through the engine, which takes ownership, and returns a plain pointer for the
    // checks. The parts go in after Load and before the first frame, as the controller restores
    // the run when it starts in that frame.
    auto part = [&](GameObject* on, const char* word, int32_t value) {
        auto* p = static_cast<RunNumber*>(engine.AddComponent(*on, std::make_unique<RunNumber>()));
        p->word = word;
        p->value = value;
        return p;
    };
    RunNumber* colors = part(engine.CreateObject("Background"), "backgroundColor", 1);
    RunNumber* items = part(Object("GameController"), "itemIndex", 2);
    // Implements the same interface but sits on "Stats", so it shows that the interface alone does
    // not make a component join the run.
    RunNumber* elsewhere = part(Object("Stats"), "elsewhere", 3);
    Frames(1);
    // The stored 4 replaces the part's own 1, while "itemIndex" has no key and falls back to the
    // part's 2.
    EXPECT_EQ(colors->restored, std::vector<int32_t>{4});
    EXPECT_EQ(items->restored, std::vector<int32_t>{2}) << "nothing stored: its own number back";
    colors->value = 5;
    items->value = 6;
    RunUntil([&] { return gc->currentWave == 1; });
    EXPECT_EQ(Preferences::GetInt(Key("backgroundColor"), -1), 5);
    EXPECT_EQ(Preferences::GetInt(Key("itemIndex"), -1), 6);
    EXPECT_TRUE(elsewhere->restored.empty());
    EXPECT_FALSE(Preferences::HasKey(Key("elsewhere"))) << "only the background and the controller's object count";
}

TEST_F(ControllerProgressTest, AWonLevelClearsTheSavedRun) {
    // A single wave makes its clearing the win.
    AddWave({{"spawnTime", 0.1}});
    LoadAndRun();
    // Confirms that a run was saved in the first place; without it, the missing keys below would
    // prove nothing.
    ASSERT_TRUE(Preferences::HasKey(Key("currentWave")));
    RunUntil([&] { return gc->IsPlayerDead(); });
    for (const char* word : {"currentWave", "repeatCount", "score", "speed", "weapon"})
        EXPECT_FALSE(Preferences::HasKey(Key(word))) << word;
}

} // namespace
