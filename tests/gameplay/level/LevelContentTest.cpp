// The levels as authored in the level scene: each of the 27 opens and spawns its enemies without a
// missing template, sprite or sound; the bosses change phase and play their own tracks; after the
// last level the endless repeats start again from level 9 with more enemies.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "LevelRun.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/WaveGameObject.h"
#include "gameplay/ZAREnemy.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/TextRenderer.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Runs the level scene through PlayLevel and judges it by the captured log and by what a callback
// sees each frame. The engine exists only during Play, so scene objects must be read inside the
// callback.
class LevelContentTest : public ::testing::Test {
protected:
    LevelContentTest() {
        dir = fs::temp_directory_path() /
              ("nr_content_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A replay with a header and a seed but no input, for levels that only need to be watched.
        // Its seed 3 replaces the default 7 of RunOptions, so each run on it draws the same random
        // numbers.
        std::ofstream(dir / "still.nrinput") << "nrinput 1\nseed 3\n";
        Log::SetStderr(false);
        GameEventManager::ResetForTests();
    }
    ~LevelContentTest() override {
        GameEventManager::ResetForTests();
        Log::SetStderr(true);
        fs::remove_all(dir);
    }
    // An empty replay path means the still one. Each level gets its own data folder, so
    // preferences saved by one level in a loop do not reach the next.
    level_test::RunResult Play(int level, int frames, fs::path replay = {}, std::function<void(int)> afterFrame = {}) {
        level_test::RunOptions o;
        o.level = level;
        o.frames = frames;
        o.replay = replay.empty() ? dir / "still.nrinput" : replay;
        o.dataDir = dir / ("data" + std::to_string(level));
        o.afterFrame = std::move(afterFrame);
        return level_test::PlayLevel(o, log);
    }

    fs::path dir;
    LogCapture log;
};

TEST_F(LevelContentTest, EveryLevelOpensOnItsWaveAndSpawnsWithoutAMissingPiece) {
    std::set<std::string> kinds; // enemy templates seen in the first seconds of any level
    for (int level = 1; level <= 27; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Event state and log outlast a single run. Without both resets, a warning from level 3
        // would be reported again for each later level.
        GameEventManager::ResetForTests();
        log.Clear();
        const auto r = Play(level, 420, {}, [&](int) {
            std::vector<ZAR::ZAREnemy*> enemies;
            Engine::Current().FindObjectsOfType(enemies);
            for (ZAR::ZAREnemy* e : enemies) {
                const std::string& n = e->gameObject().name;
                // Cuts the name at the first bracket, so "EnemyBig(Clone)" would count as
                // "EnemyBig". Without a bracket find gives npos and the whole name is kept.
                if (n.rfind("Enemy", 0) == 0 || n.rfind("Boss", 0) == 0) kinds.insert(n.substr(0, n.find('(')));
            }
        });
        // Waves count from 0 and levels from 1, so level 5 must log currentWave=4. Find gives a
        // negative index when there is no such line.
        EXPECT_GE(log.Find("StartWave currentWave=" + std::to_string(level - 1) + " LevelManager.levelNo=" + std::to_string(level)), 0);
        EXPECT_GE(r.enemiesSeen, 2) << r.Trace();
        for (const LogLine& l : log.Lines()) {
            EXPECT_NE(l.level, LogLevel::Error) << l.text;
            EXPECT_NE(l.level, LogLevel::Warning) << l.text;
        }
    }
    std::string seen;
    for (const std::string& k : kinds) seen += k + " ";
    // Checked after the loop because no single level has to bring every kind. The match is exact,
    // so "BossHive" does not stand in for "Boss".
    for (const char* k : {"EnemyChaser", "EnemyFlyer", "EnemyKamikaze", "EnemyWanderer", "EnemyBig", "EnemySniper", "EnemyMine",
                          "EnemyShielder", "EnemySplitter", "Boss", "BossHive", "BossDreadnought"})
        EXPECT_TRUE(kinds.count(k)) << k << " never came; seen: " << seen;
}

TEST_F(LevelContentTest, TheWardenChangesWeaponsAndPlaysItsOwnTrack) {
    const auto r = Play(8, 3600, fs::path(NR_REPLAYS) / "level8_boss.nrinput");
    ASSERT_GE(r.bossScreenFrame, 0) << r.Trace();
    // Find gives positions in the log, so comparing them checks the order of events. The check
    // that music is not negative matters: a missing line would otherwise make the comparison after
    // it pass.
    const int music = log.Find("ZARBossMusic::Start boss_warden");
    const int second = log.Find("ZARBossPhases::EnterPhase 0 of Boss");
    const int third = log.Find("ZARBossPhases::EnterPhase 1 of Boss");
    EXPECT_GE(music, 0);
    EXPECT_GT(second, music);
    EXPECT_GT(third, second) << "the phases come in order";
    EXPECT_EQ(log.Count("ZARBossPhases::EnterPhase"), 2) << "each phase once";
}

// Level 28 wraps round to wave index 8, which is logged as levelNo=9 and lives in the object
// Wave9. The banner follows from 8 + 27 * 1 = 35.
TEST_F(LevelContentTest, AfterTheLastLevelTheRepeatsStartAtLevelNineWithOneMoreOfEach) {
    // Level 28 is the first endless repeat: wave index 8 again. Its banner shows the wave's index (8)
    // plus the 27 waves once per repeat made, as the controller numbers repeats.
    std::string banner;
    std::vector<int> counts;
    Play(28, 90, {}, [&](int) {
        Engine& e = Engine::Current();
        // The text may be missing in some frames, so the last value seen is kept for the check
        // after the run.
        if (GameObject* t = e.Find("WaveMessage/Text"))
            if (auto* text = t->GetComponent<TextRenderer>()) banner = text->text;
        if (GameObject* w = e.Find("Waves/Wave9")) {
            // Cleared on each frame that finds the wave, so the list ends as one snapshot and not
            // as 90 frames of counts joined together.
            counts.clear();
            for (const auto& s : w->GetComponent<ZAR::Types::WaveGameObject>()->spawns) counts.push_back(s.count);
        }
    });
    EXPECT_GE(log.Find("StartWave currentWave=8 LevelManager.levelNo=9"), 0);
    EXPECT_EQ(banner, "LEVEL 35");
    EXPECT_EQ(counts, (std::vector<int>{6, 7})) << "five snipers and six chasers, one more of each";
}

} // namespace
