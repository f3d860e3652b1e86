/*
 * Plays recorded input through the level scene and checks whole stretches of play: a win, a
 * defeat, a boss wave and a wave of items. Each test calls Play, which runs PlayLevel to its end,
 * and then compares the frame-by-frame result with the captured log and, in the win and defeat
 * tests, with the preferences left on disk. Effects that come and go are caught by a callback
 * during the run, since the engine is gone once Play returns. Event state is static, so the
 * fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "LevelRun.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/ZARPlayer.h"
#include "platform/Engine.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/Log.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Kept at file level because the handler is passed as a template argument and so cannot carry
// state of its own. The fixture sets it to 0 for each test.
int lostRaised = 0;
void CountLost() { ++lostRaised; }

class LevelReplayTest : public ::testing::Test {
protected:
    LevelReplayTest() {
        dir = fs::temp_directory_path() /
              ("nr_level_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Log::SetStderr(false);
        GameEventManager::ResetForTests();
        lostRaised = 0;
        GameEventManager::GameOverLost.Subscribe(GameEvent::Free<&CountLost>());
    }
    ~LevelReplayTest() override {
        GameEventManager::ResetForTests();
        Log::SetStderr(true);
        fs::remove_all(dir);
    }

    // Gives PlayLevel the fixture's folder itself as data folder, which is where SavedEntries
    // looks for prefs.json. A second Play in one test would start from the first one's
    // preferences.
    level_test::RunResult Play(const char* replay, int level = 1, int frames = 3600,
                               std::function<void(int)> afterFrame = {}) {
        level_test::RunOptions o;
        o.level = level;
        o.frames = frames;
        o.afterFrame = std::move(afterFrame);
        o.replay = fs::path(NR_REPLAYS) / replay;
        o.dataDir = dir;
        auto r = level_test::PlayLevel(o, log);
        // Setting NR_LEVEL_TRACE in the environment prints the samples of passing runs too, which
        // helps when a replay has to be recorded again.
        if (std::getenv("NR_LEVEL_TRACE")) std::fprintf(stderr, "%s seen=%d gone=%d\n%s", replay, r.enemiesSeen, r.enemiesGone, r.Trace().c_str());
        return r;
    }

    // The preferences file as the run left it on disk.
    nlohmann::json SavedEntries() const {
        std::ifstream in(dir / "prefs.json");
        // The false turns exceptions off, so a missing or broken file gives a discarded value that
        // is not an object. The caller then gets an empty object, and each key reads as absent.
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("entries") ? j["entries"] : nlohmann::json::object();
    }
    static int SavedInt(const nlohmann::json& entries, const char* key) {
        // Returns -1 for a key that was never written, which keeps it apart from a saved 0.
        if (!entries.contains(key) || !entries[key].contains("v")) return -1;
        return entries[key]["v"].get<int>();
    }

    fs::path dir;
    LogCapture log;
};

TEST_F(LevelReplayTest, WinReplayClearsWaveAfterWaveAndMarksLevelOne) {
    const auto r = Play("level1_win.nrinput");
    // Fewer frames would mean that the replay could not start or the run was cut short, and the
    // counts below would then mean little.
    ASSERT_EQ(r.frames, 3600);
    const std::string trace = r.Trace();

    // The waves start in order, from the first.
    int at = log.Find("StartWave currentWave=0 LevelManager.levelNo=1");
    ASSERT_GE(at, 0) << trace;
    int waves = 1;
    // Searches on from the last start found, so waves count only in their proper order. For w = 1
    // it looks for currentWave=1 with levelNo=2, and the first wave not found ends the count.
    for (int w = 1; w < 8; ++w) {
        const int next = log.Find("StartWave currentWave=" + std::to_string(w) + " LevelManager.levelNo=" + std::to_string(w + 1), at);
        if (next < 0) break;
        EXPECT_GT(next, at);
        at = next;
        ++waves;
    }
    EXPECT_GE(waves, 5) << "the replay should get well into the level\n" << trace;
    // The loop would miss a wave started twice or out of turn. Comparing with the number of all
    // StartWave lines catches that.
    EXPECT_EQ(log.Count("StartWave currentWave="), waves) << "each wave starts once";

    EXPECT_GE(r.enemiesSeen, 25) << trace;
    EXPECT_GE(r.enemiesGone, 20) << trace;
    // Asks for half of 100 points per destroyed enemy on average: 20 gone need at least 1000.
    EXPECT_GE(r.finalScore, 100 * r.enemiesGone / 2) << trace;
    for (size_t i = 1; i < r.samples.size(); ++i) EXPECT_GE(r.samples[i].score, r.samples[i - 1].score) << "at " << r.samples[i].time;

    EXPECT_FALSE(r.shipGone) << trace;
    EXPECT_GT(r.minHealth, 0) << trace;
    EXPECT_LT(r.defeatScreenFrame, 0);
    EXPECT_LT(r.gameOverScreenFrame, 0);
    EXPECT_EQ(lostRaised, 0);

    // Nothing in the level's data is missing or wrong.
    for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Warning) << l.text;

    const auto saved = SavedEntries();
    EXPECT_EQ(SavedInt(saved, "level1isUnlocked"), 1) << saved.dump();
    EXPECT_EQ(SavedInt(saved, "level1isBeaten"), 1) << saved.dump();
    // Ties the saved marks to the waves counted above. With five waves started, level5isBeaten
    // must be 1 and level6isBeaten must not exist, which SavedInt reports as -1.
    EXPECT_EQ(SavedInt(saved, ("level" + std::to_string(waves) + "isBeaten").c_str()), 1) << saved.dump();
    EXPECT_EQ(SavedInt(saved, ("level" + std::to_string(waves + 1) + "isBeaten").c_str()), -1) << saved.dump();
}

TEST_F(LevelReplayTest, LoseReplayEndsInDefeatThenGameOverAndKeepsTheBestScore) {
    const auto r = Play("level1_lose.nrinput");
    const std::string trace = r.Trace();
    ASSERT_TRUE(r.shipGone) << trace;
    // Both screens are asserted because their frames are subtracted next, and a -1 for a screen
    // never shown would give a false distance. At 60 frames a second, 3 s are 180 frames, so the
    // limit of 170 leaves some slack.
    ASSERT_GE(r.defeatScreenFrame, 0) << trace;
    ASSERT_GE(r.gameOverScreenFrame, 0) << trace;
    // The defeat screen plays its whole clip (3 s) before the game-over screen takes over.
    EXPECT_GE(r.gameOverScreenFrame - r.defeatScreenFrame, 170);
    EXPECT_LT(r.victoryScreenFrame, 0);
    EXPECT_EQ(lostRaised, 1) << "game over lost is raised once, with the defeat screen";
    // The state is static and still readable after the run. The fixture's destructor clears it for
    // the next test.
    EXPECT_EQ(GameEventManager::state, GameEventManager::GameStateGameOverLost);
    EXPECT_EQ(log.Count("ZARGameController::GameOver calling TriggerGameOverLost"), 1);
    EXPECT_GE(log.Find("StartWave currentWave=0 LevelManager.levelNo=1"), 0);

    EXPECT_GT(r.finalScore, 0) << trace;
    const auto saved = SavedEntries();
    // The data folder starts empty, so this run's score is the best one and must be saved
    // unchanged.
    EXPECT_EQ(SavedInt(saved, "level1"), r.finalScore) << "the best score lives under level 1\n" << saved.dump();
}

// The single StartWave at the end is the proof that play stops here: beating the boss must not
// start the next wave by itself.
TEST_F(LevelReplayTest, TheBossWaveEndsOnTheBossDefeatedScreen) {
    // Level 8 is the boss wave: the boss and its escorts fall, and play stops on the boss-defeated
    // screen until the game screen's continue button (not built yet) calls WaveCleared.
    const auto r = Play("level8_boss.nrinput", 8);
    const std::string trace = r.Trace();
    EXPECT_GE(log.Find("StartWave currentWave=7 LevelManager.levelNo=8"), 0);
    ASSERT_GE(r.bossScreenFrame, 0) << trace;
    EXPECT_FALSE(r.shipGone) << trace;
    EXPECT_GE(r.finalScore, 10000) << "the boss alone is worth 10000\n" << trace;
    EXPECT_LT(r.victoryScreenFrame, 0);
    EXPECT_EQ(log.Count("StartWave currentWave="), 1);
}

TEST_F(LevelReplayTest, TheSupplyWaveGivesEveryKindOfItemAndEachShowsItsEffect) {
    // What the HUD and the ship show, frame by frame.
    std::string slotIcon[2];
    bool slotShowed[2][2] = {}; // [slot][health, shield]
    bool slotEmptiedAfterUse[2] = {};
    int carrotsShown = 0;
    int weaponIndex = 0;
    float magnetRange = 0;
    bool ghostSeen = false, ghostEnded = false;
    // Keeps maxima and flags that are never cleared, because a magnet, a shield or a filled slot
    // may be over again long before the last frame.
    auto watch = [&](int /*frame*/) {
        Engine& e = Engine::Current();
        for (int i = 0; i < 2; ++i) {
            GameObject* base = e.Find("Stats/Inventory/Slot" + std::to_string(i + 1) + "/Base");
            // A missing slot object reads as "?", which keeps it apart from a slot that is there
            // but shows no icon.
            const std::string icon = base ? base->GetComponent<SpriteRenderer>()->sprite.Name() : "?";
            if (icon == "item_health") slotShowed[i][0] = true;
            if (icon == "item_shield") slotShowed[i][1] = true;
            // slotIcon still holds the previous frame's name here, so "item_health" followed by an
            // empty name marks the slot as used. Storing the new name first would hide the change.
            if (!slotIcon[i].empty() && icon.empty()) slotEmptiedAfterUse[i] = true;
            slotIcon[i] = icon;
        }
        if (GameObject* t = e.Find("Stats/Carrots/Text"))
            carrotsShown = std::max(carrotsShown, std::atoi(t->GetComponent<TextRenderer>()->text.c_str()));
        if (GameObject* ship = e.FindWithTag("Player")) {
            auto* p = ship->GetComponent<ZAR::ZARPlayer>();
            weaponIndex = std::max(weaponIndex, p->weaponIndex);
            magnetRange = std::max(magnetRange, p->magnetRange);
            // The disabled collider is what tells that the ship is shielded. Disabled in one frame
            // and enabled in a later one sets ghostEnded; a ship that keeps its collider
            // throughout sets neither flag.
            const bool ghost = !ship->GetComponent<Collider2D>()->enabled();
            if (ghostSeen && !ghost) ghostEnded = true;
            ghostSeen |= ghost;
        }
    };
    const auto r = Play("level3_items.nrinput", 3, 1500, watch);
    const std::string trace = r.Trace();
    ASSERT_GE(log.Find("StartWave currentWave=2 LevelManager.levelNo=3"), 0);
    // Looks for the pickup lines first, so a replay that no longer reaches an item fails with its
    // name and not only through a missing effect.
    for (const char* kind : {"ItemMagnet", "ItemHealth", "ItemShield", "ItemWeapon", "ItemScore", "ItemCarrot"})
        EXPECT_GE(log.Find(std::string("ZARItem::PickupItem ") + kind), 0) << kind << " was not collected\n" << trace;
    EXPECT_GE(log.Find("ZARItem::PickupItem ItemHealth into the inventory"), 0);
    EXPECT_GE(log.Find("ZARItem::PickupItem ItemShield into the inventory"), 0);

    // Each kind's effect, in the log and where the player sees it.
    EXPECT_GE(log.Find("ZARItem::ExecuteFunction ChangeMagnetRange 3 at Player"), 0);
    EXPECT_GE(magnetRange, 3);
    EXPECT_GE(log.Find("ZARItem::ExecuteFunction ChangeWeapon 1 at Player"), 0);
    EXPECT_EQ(weaponIndex, 1) << "the second weapon";
    EXPECT_GE(log.Find("ZARItem::ExecuteFunction AddScore 500 at GameController"), 0);
    // 500 for picking the item up and 500 from its AddScore function. The maximum is used, so the
    // check does not depend on the score at the end.
    EXPECT_GE(r.maxScore, 500 + 500) << "the item's score and its function's";
    EXPECT_GE(log.Find("ZARCarrots::AddCarrots 1 balance="), 0);
    EXPECT_GE(carrotsShown, 1) << "the carrot counter on the HUD";

    EXPECT_TRUE(slotShowed[0][0] || slotShowed[1][0]) << "the repair kit waited in a slot";
    EXPECT_TRUE(slotShowed[0][1] || slotShowed[1][1]) << "the shield waited in a slot";
    const int usedHealth = log.Find("ZARInventory::UseInventoryItem 0 ItemHealth");
    const int usedShield = log.Find("ZARInventory::UseInventoryItem 1 ItemShield");
    ASSERT_GE(usedHealth, 0) << "key 1 uses the first slot";
    ASSERT_GE(usedShield, 0) << "key 2 uses the second slot";
    // Searches only from the line where the slot was used, so the same effect logged earlier does
    // not count. The shield's two lines are sought from its own use in the same way.
    EXPECT_GE(log.Find("ZARItem::ExecuteFunction ChangeHealth 30 at Player", usedHealth), 0);
    EXPECT_GE(log.Find("ChangeHealth 30", usedHealth), 0);
    EXPECT_GE(log.Find("ZARItem::ExecuteFunction ToggleGhost 1 at Player", usedShield), 0);
    EXPECT_GE(log.Find("ZARItem::ExecuteFunction ToggleGhost 0 at Player", usedShield), 0);
    EXPECT_TRUE(ghostSeen && ghostEnded) << "shielded for a while, then hit-able again";
    EXPECT_TRUE(slotEmptiedAfterUse[0] && slotEmptiedAfterUse[1]) << "used slots show no icon";

    EXPECT_FALSE(r.shipGone) << trace;
    for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    for (const LogLine& l : log.Lines()) EXPECT_NE(l.level, LogLevel::Warning) << l.text;
}

} // namespace
