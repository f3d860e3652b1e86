// The game controller's waves: which wave a level starts at, the endless-mode arithmetic, spawn
// timing and places, clearing, predefined enemies, initial drops, parallax and bad wave indices.
#include <cmath>

#include "ControllerFixture.h"

using namespace controller_test;
using platform::GameObject;
using platform::LogCapture;

namespace {

// Compares component by component with a small tolerance, because the expected places are products
// of float factors that need not come out exact. A failure names the axis that is off.
void ExpectNear(platform::Vec3 got, platform::Vec3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// One row of the start table: the level and wave list going in, then the wave index, repeat count,
// log line and banner text expected after the first frame. Levels count from 1 and waves from 0,
// so level 3 expects wave 2.
struct StartCase {
    int levelNo;
    int waveCount;
    bool repeatAfterEnd;
    int wave;
    int repeats;
    const char* log;
    const char* banner;
    const char* warning = nullptr; // the one warning when the level lies beyond the waves
};

// Takes the whole controller fixture and adds the row, so each row runs as a test of its own with
// a freshly built level.
class ControllerStartTest : public ControllerTest, public ::testing::WithParamInterface<StartCase> {};

// The level number, the wave list and the endless settings must all be in place before the first
// frame, since that is when the controller picks its wave. The log capture opens between loading
// and that frame to catch the start line.
TEST_P(ControllerStartTest, PicksTheWaveOfTheLevelWritesTheLevelBackAndMarksIt) {
    const StartCase& c = GetParam();
    for (int i = 0; i < c.waveCount; ++i) AddWave({{"waveMessage", platform::Str("W", i)}});
    // With repeatFromWave 2, a level beyond the list wraps as follows: level 15 of 10 waves is
    // index 14, which is 4 past the end, so it lands on wave 2 + 4 = 6. Level 11 is 0 past the end
    // and lands on wave 2.
    controller["endlessMode"] = {{"repeatAfterEnd", c.repeatAfterEnd}, {"repeatFromWave", 2}};
    LevelManager::levelNo = c.levelNo;
    Load();
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Has(c.log)) << log.Joined();
    // Gathers every warning rather than looking for the expected one, so a level inside the list
    // must warn about nothing and a level beyond it exactly once.
    std::vector<std::string> warnings;
    for (const platform::LogLine& l : log.Lines())
        if (l.level == platform::LogLevel::Warning) warnings.push_back(l.text);
    EXPECT_EQ(warnings, c.warning ? std::vector<std::string>{c.warning} : std::vector<std::string>{});
    EXPECT_EQ(gc->currentWave, c.wave);
    EXPECT_EQ(gc->endlessMode.repeatCount, c.repeats);
    // The level is written back from the wave that was picked, not kept as requested: asking for
    // level 15 leaves levelNo at 7. Levels -1 and 0 both end up as 1.
    const int level = c.wave + 1;
    EXPECT_EQ(LevelManager::levelNo, level);
    EXPECT_TRUE(LevelManager::IsBeaten(level));
    EXPECT_TRUE(LevelManager::IsUnlocked(level));
    // Marking stops at the level being started; the next one must not count as beaten yet.
    EXPECT_FALSE(LevelManager::IsBeaten(level + 1));
    EXPECT_TRUE(Object("Banner")->activeSelf());
    // The wave's own message is expected, except on a repeat with repeatAfterEnd on, where the
    // banner numbers the wave onward: level 15 shows WAVE 16 and level 11 shows WAVE 12.
    EXPECT_EQ(Text("Banner/Text"), c.banner);
    EXPECT_EQ(Text("Level/Text"), "LVL " + std::to_string(level));
    EXPECT_TRUE(gc->WaveIsCleared()) << "the wave is still starting";
    // At 0.02 s a frame this is 0.6 s, just past the start phase. Until then WaveIsCleared answers
    // true, so a true result alone does not mean that a wave was fought and won.
    Frames(30);
    EXPECT_FALSE(gc->WaveIsCleared()) << "running after the half-second start";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ControllerStartTest,
    ::testing::Values(StartCase{-1, 3, false, 0, 0, "StartWave currentWave=0 LevelManager.levelNo=1", "W0"},
                      StartCase{0, 3, false, 0, 0, "StartWave currentWave=0 LevelManager.levelNo=1", "W0"},
                      StartCase{1, 3, false, 0, 0, "StartWave currentWave=0 LevelManager.levelNo=1", "W0"},
                      StartCase{3, 3, false, 2, 0, "StartWave currentWave=2 LevelManager.levelNo=3", "W2"},
                      // Beyond the list: one repeat made, continued from repeatFromWave.
                      StartCase{15, 10, true, 6, 1, "StartWave currentWave=6 LevelManager.levelNo=7", "WAVE 16",
                                "ZARGameController::Start level 15 is beyond the 10 waves of this level: starting wave 7 (repeat 1)"},
                      StartCase{11, 10, true, 2, 1, "StartWave currentWave=2 LevelManager.levelNo=3", "WAVE 12",
                                "ZARGameController::Start level 11 is beyond the 10 waves of this level: starting wave 3 (repeat 1)"},
                      StartCase{15, 10, false, 6, 1, "StartWave currentWave=6 LevelManager.levelNo=7", "W6",
                                "ZARGameController::Start level 15 is beyond the 10 waves of this level: starting wave 7 (repeat 1)"}));

// Each repeat adds repeatCount × spawnIncrease to every entry, on top of the earlier increases.
TEST_F(ControllerTest, EndlessRepeatsGrowTheCountsAndReplanTheWave) {
    AddWave({{"spawnTime", 20}, {"spawns", Json::array({Spawn("Drone", 4)})}});
    // Red takes 4 × 1 s and Blue 2 × 0.5 s, so before any repeat the sequence lasts 5 s and Blue
    // waits 4 s.
    AddWave({{"spawnInSequence", true}, {"spawns", Json::array({Spawn("Red", 4, 1.0f), Spawn("Blue", 2, 0.5f)})}});
    controller["endlessMode"] = {{"repeatAfterEnd", true}, {"repeatFromWave", 0}, {"spawnIncrease", 3}};
    Load();
    Frames(1);
    ZAR::Types::WaveGameObject* flat = Wave(0);
    ZAR::Types::WaveGameObject* seq = Wave(1);

    struct Row {
        int repeat;
        int flatCount;
        float flatRate;
        int seqCount0, seqCount1;
        float seqDelay1, seqTime;
    };
    // With spawnIncrease 3 the first repeat adds 3 and the second adds 6, so the flat wave goes 4,
    // 7, 13 and Blue goes 2, 5, 11. The sequence is planned from the counts before the increase:
    // in repeat 2, Blue waits 7 × 1 s and the wave lasts 7 × 1 + 5 × 0.5 = 9.5 s.
    const Row rows[] = {{1, 7, 20.0f / 7, 7, 5, 4.0f, 5.0f}, {2, 13, 20.0f / 13, 13, 11, 7.0f, 9.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.repeat);
        gc->RepeatWave(); // plans wave 0 for the next repeat
        // Moving the index by hand plans the second wave without having to clear the first. No
        // frame passes before the checks, so the growth and the planning must both be done by the
        // time StartSequence returns.
        gc->currentWave = 1;
        gc->StartSequence(gc->StartWave()); // and wave 1 for the same repeat
        EXPECT_EQ(gc->endlessMode.repeatCount, row.repeat);
        EXPECT_EQ(flat->spawns[0].count, row.flatCount);
        EXPECT_EQ(flat->spawns[0].countTemp, row.flatCount);
        // Unlike the sequence, the side-by-side wave takes its rate from the count after the
        // increase: 20 s shared by 7 enemies, then by 13. Its length stays at 20 s, so repeats get
        // denser rather than longer.
        EXPECT_FLOAT_EQ(flat->spawns[0].spawnRate, row.flatRate);
        EXPECT_FLOAT_EQ(flat->spawnTimeTemp, 20);
        EXPECT_EQ(seq->spawns[0].count, row.seqCount0);
        EXPECT_EQ(seq->spawns[1].count, row.seqCount1);
        EXPECT_EQ(seq->spawns[1].countTemp, row.seqCount1);
        EXPECT_FLOAT_EQ(seq->spawns[0].spawnDelay, 0);
        EXPECT_FLOAT_EQ(seq->spawns[1].spawnDelay, row.seqDelay1) << "planned with the counts before the increase";
        EXPECT_FLOAT_EQ(seq->spawnTimeTemp, row.seqTime);
    }
}

// A wave of 20 s with four to spawn: one every 5 s of running time, the first after 5 s.
TEST_F(ControllerTest, AWaveSideBySideSpawnsAtItsRate) {
    AddWave({{"spawnTime", 20}, {"spawns", Json::array({Spawn("Drone", 4)})}});
    LoadAndRun();
    // Each pair is frames to run and the total spawned by then. The stretches stop 0.1 s before
    // and after a due moment: 245 frames are 4.9 s with none, 255 are 5.1 s with one. The last 600
    // frames show that nothing spawns once the four are used up.
    const std::pair<int, int> checks[] = {{245, 0}, {10, 1}, {240, 1}, {10, 2}, {490, 3}, {10, 4}, {600, 4}};
    int frames = 0;
    for (auto [run, expected] : checks) {
        Frames(run);
        frames += run;
        EXPECT_EQ(Count("Drone"), expected) << "after " << frames * kFrame << " s of running";
    }
    EXPECT_EQ(gc->currentWave, 0) << "not cleared while its enemies live";
}

// In sequence the second entry waits for the first's rate × count.
TEST_F(ControllerTest, AWaveInSequenceStartsEachEntryAfterTheOnesBefore) {
    // Red is due at 1 s and 2 s. Blue's delay is Red's 1 s × 2, and its own rate adds another
    // second, so it comes at 3 s. The frame counts below stop 0.1 s to either side of the moments
    // they test.
    AddWave({{"spawnInSequence", true}, {"spawns", Json::array({Spawn("Red", 2, 1.0f), Spawn("Blue", 1, 1.0f)})}});
    LoadAndRun();
    Frames(45);
    EXPECT_EQ(Count("Red"), 0);
    Frames(10);
    EXPECT_EQ(Count("Red"), 1);
    Frames(90); // 2.9 s
    EXPECT_EQ(Count("Red"), 2);
    EXPECT_EQ(Count("Blue"), 0) << "Blue waits 2 s, then its own 1 s";
    Frames(10);
    EXPECT_EQ(Count("Blue"), 1);
}

// Large counts are used because the places are random: every single spawn must respect its bounds,
// and the spread over the four sides can be judged as well.
TEST_F(ControllerTest, SpawnsGoTwoUnitsBeyondAnEdgeOrInsideTheShipsAreaOrStayWhereTheTemplateIs) {
    Json fixed = Spawn("Fixed", 3);
    fixed["shouldUseFixedSpawnPosition"] = true;
    Json inside = Spawn("Red", 100);
    inside["spawnInside"] = true;
    // Each entry spreads its own count over the 2 s, so 200 drones come every 0.01 s, which is
    // faster than the frames. The 300 frames run below leave ample time for all of them to appear.
    AddWave({{"spawnTime", 2}, {"spawns", Json::array({Spawn("Drone", 200), inside, fixed})}});
    LoadAndRun();
    Frames(300);
    std::vector<GameObject*> all;
    engine.AllActiveObjects(all);
    // The sides are counted in the order right, left, top, bottom.
    int sides[4] = {0, 0, 0, 0}, drones = 0, reds = 0, fixeds = 0;
    for (GameObject* o : all) {
        const platform::Vec3 p = o->transform().position();
        if (o->name == "Drone") {
            ++drones;
            EXPECT_FLOAT_EQ(p.z, 3) << "the template's z is kept";
            // A drone sits exactly on one of four lines, x = ±10 or y = ±6. The other coordinate
            // stays within ±4 or ±8, so the corners beyond the area are never used. The exact
            // comparison works because 8 + 2 and 4 + 2 have no rounding in float.
            if (std::fabs(p.x) == 10) {
                EXPECT_LE(std::fabs(p.y), 4);
                ++sides[p.x > 0 ? 0 : 1];
            } else {
                EXPECT_EQ(std::fabs(p.y), 6) << "at (" << p.x << ", " << p.y << ")";
                EXPECT_LE(std::fabs(p.x), 8);
                ++sides[p.y > 0 ? 2 : 3];
            }
        } else if (o->name == "Red") {
            ++reds;
            // The ship's movement area, copied at start.
            EXPECT_TRUE(p.x >= -6 && p.x <= 6 && p.y >= -3 && p.y <= 2) << "at (" << p.x << ", " << p.y << ")";
        } else if (o->name == "Fixed") {
            ++fixeds;
            // All three share the template's place exactly, so no random offset may be added for a
            // fixed spawn.
            EXPECT_EQ(p, (platform::Vec3{1.5f, 2.5f, 3}));
        }
    }
    EXPECT_EQ(drones, 200);
    EXPECT_EQ(reds, 100);
    EXPECT_EQ(fixeds, 3);
    // About 50 of the 200 are expected on each side. Half of that is a loose bound that random
    // spread should hardly ever reach, yet a side that is never chosen still fails.
    for (int n : sides) EXPECT_GT(n, 25) << "each side about a quarter of the time";
}

// Clearing needs both conditions, the wave's time used up and no enemy left. The test reaches the
// first while the second still fails, then removes the only enemy.
TEST_F(ControllerTest, AnExpiredWaveIsClearedOnlyOnceNoEnemyIsLeft) {
    AddWave({{"spawnTime", 1}, {"spawns", Json::array({Spawn("Drone", 1)})}});
    AddWave({});
    LoadAndRun();
    // Two seconds for a one-second wave, so its clock has run below zero while the drone is still
    // alive.
    Frames(100);
    ASSERT_EQ(Count("Drone"), 1);
    EXPECT_LT(Wave(0)->spawnTimeTemp, 0);
    EXPECT_EQ(gc->currentWave, 0);
    LogCapture log;
    engine.Destroy(engine.FindWithTag("Enemy"));
    // The short run shows that the controller moves on promptly once the last enemy is gone, with
    // no further wait on the wave's clock.
    Frames(2);
    EXPECT_EQ(gc->currentWave, 1);
    EXPECT_TRUE(log.Has("StartWave currentWave=1 LevelManager.levelNo=2")) << log.Joined();
}

// Enemies placed under a wave wait for it; an endless repeat of that wave finds them destroyed.
TEST_F(ControllerTest, PredefinedEnemiesWaitForTheirWaveAndARepeatSkipsTheDestroyedOnes) {
    AddWave({{"spawnTime", 0.1}});
    auto enemy = [](const std::string& name) {
        return Json{{"name", name}, {"tag", "Enemy"}, {"components", Json::array({Json{{"type", "TestEnemy"}}})}};
    };
    // Neither wave has timed spawns, so wave 0 clears by its short clock alone and wave 1 depends
    // entirely on the two enemies placed under it.
    AddWave({{"spawnTime", 0.1}}, Json::array({enemy("E1"), enemy("E2")}));
    controller["endlessMode"] = {{"repeatAfterEnd", true}, {"repeatFromWave", 1}, {"repeatLimit", 3}};
    Load();
    GameObject* wave1 = &Wave(1)->gameObject();
    GameObject* e1 = &wave1->transform().Find("E1")->gameObject();
    GameObject* e2 = &wave1->transform().Find("E2")->gameObject();
    // Loading alone must already have switched the placed enemies off, since no frame has run yet.
    EXPECT_FALSE(e1->activeSelf());
    EXPECT_FALSE(e2->activeSelf());
    ASSERT_EQ(Wave(1)->predefinedEnemies.size(), 2u);

    LogCapture log;
    // Checking the index is not enough: during the start phase the wave already has its index but
    // still reports itself cleared, and the enemies are wanted once it is running.
    RunUntil([&] { return gc->currentWave == 1 && !gc->WaveIsCleared(); });
    EXPECT_TRUE(e1->activeSelf());
    EXPECT_TRUE(e2->activeSelf());
    engine.Destroy(e1);
    // 0.4 s is well past the wave's 0.1 s, so only the living enemy can be keeping it from ending.
    Frames(20);
    EXPECT_EQ(gc->currentWave, 1) << "E2 still holds the wave";
    // An inactive enemy no longer counts as left, so the wave clears. As it is the last one, the
    // endless mode starts it again from repeatFromWave 1.
    e2->SetActive(false); // out of the way, but not destroyed
    RunUntil([&] { return gc->endlessMode.repeatCount == 1 && !gc->WaveIsCleared(); });
    // One line comes from the first start and one from the repeat. The repeat has to pass over the
    // destroyed entry in the predefined list without failing.
    EXPECT_EQ(log.Count("StartWave currentWave=1 LevelManager.levelNo=2"), 2) << log.Joined();
    EXPECT_TRUE(e2->activeSelf()) << "the survivor comes back";
}

TEST_F(ControllerTest, InitialItemsDropInsideTheShipsAreaAtTheControllersDepth) {
    // The empty entry sits between two good ones, so a loop that stopped at it would drop only one
    // item.
    AddWave({{"initialDropItems", Json::array({"Crate", nullptr, "Crate"})}});
    Load();
    Frames(1);
    std::vector<GameObject*> items;
    engine.FindGameObjectsWithTag("Item", items);
    ASSERT_EQ(items.size(), 2u) << "the empty entry is skipped";
    for (GameObject* o : items) {
        const platform::Vec3 p = o->transform().position();
        // The bounds are the ship's movement area, x -6 to 6 and y -3 to 2, drawn in by two units
        // on each side. That leaves x -4 to 4 and y -1 to 0.
        EXPECT_TRUE(p.x >= -4 && p.x <= 4 && p.y >= -1 && p.y <= 0) << "at (" << p.x << ", " << p.y << ")";
        EXPECT_FLOAT_EQ(p.z, 5);
    }
}

TEST_F(ControllerTest, ParallaxLayersFollowTheShipInverselyUnlessPaused) {
    AddWave({});
    Load();
    Frames(1);
    Object("Ship")->transform().SetPosition({5, 2, 0});
    Frames(1);
    // The layers sit at -0.2 and -0.1 times the ship's position, so a ship at (5, 2) puts them at
    // (-1, -0.4) and (-0.5, -0.2). Each keeps its own depth.
    ExpectNear(Object("Layer0")->transform().position(), {-1, -0.4f, 10});
    ExpectNear(Object("Layer1")->transform().position(), {-0.5f, -0.2f, 20});
    gc->isPaused = true;
    Object("Ship")->transform().SetPosition({-5, 0, 0});
    Frames(1);
    // Had the pause been ignored, the ship at x = -5 would have pulled this layer to x = 1.
    ExpectNear(Object("Layer0")->transform().position(), {-1, -0.4f, 10});
}

// The two areas travel in opposite directions at start: the controller's spawn area goes to the
// ship, and the ship's movement area comes back to the controller.
TEST_F(ControllerTest, StartHandsTheSpawnAreaToTheShipAndCopiesItsMovementArea) {
    controller["spawnArea"] = {-9, -5, 9, 5};
    AddWave({});
    Load();
    Frames(1);
    EXPECT_EQ(gc->playerObject.Get(), Object("Ship"));
    EXPECT_EQ(Ship()->spawnArea, (platform::Rect{-9, -5, 9, 5}));
    EXPECT_EQ(gc->moveArea, (platform::Rect{-6, -3, 6, 2}));
    EXPECT_EQ(gc->LeadingZeroes(), "000000");
    // The end and boss screens must be hidden once the level starts, whatever state the scene left
    // them in.
    for (const char* screen : {"Victory", "Defeat", "BossScreen", "GameOverScreen"})
        EXPECT_FALSE(Object(screen)->activeSelf()) << screen;
}

// A wave index the data cannot back ends the level as won instead of reading outside the list.
TEST_F(ControllerTest, AWaveIndexOutsideTheListOrAGoneWaveEndsTheLevelInsteadOfReadingIt) {
    // The setup edits the level data before loading. The optional act changes the loaded scene
    // before its first frame, for damage that cannot be written into the data.
    struct Case {
        const char* name;
        std::function<void(ControllerTest&)> setup;
        std::function<void(ControllerTest&)> act;
        const char* error;
    };
    const Case cases[] = {
        {"repeat start beyond the list",
         [](ControllerTest& t) {
             t.AddWaves(2, {{"spawnTime", 0.1}});
             // Both waves run and clear first; then the repeat asks for index 5 in a list of 2, so
             // the check must also hold when a repeat sets the index.
             t.controller["endlessMode"] = {{"repeatAfterEnd", true}, {"repeatFromWave", 5}};
         },
         nullptr, "ZARGameController::StartWave no wave at currentWave=5 (2 waves)"},
        {"a wave that is gone",
         [](ControllerTest& t) { t.AddWaves(2, {{"spawnTime", 0.1}}); },
         [](ControllerTest& t) { t.engine.Destroy(&t.Wave(1)->gameObject()); },
         "ZARGameController::StartWave no wave at currentWave=1 (2 waves)"},
        {"no waves at all", [](ControllerTest& t) { t.controller.erase("wavesList"); }, nullptr,
         "ZARGameController::Start the level has no waves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControllerTest* self = this;
        // The three levels are loaded one after another in the same test, so everything a case may
        // have changed is put back first: the waves, the endless settings, the wave list
        // reference, the recorded events and the level number that a start writes back.
        waves.clear();
        waveChildren.clear();
        controller.erase("endlessMode");
        controller["wavesList"] = Ref("Waves");
        Events().clear();
        LevelManager::levelNo = -1;
        c.setup(*self);
        Load();
        if (c.act) c.act(*self);
        LogCapture log;
        // Four seconds are enough for two waves with a half-second start and a 0.1 s clock each,
        // so the faulty index is reached in every case.
        Frames(200);
        EXPECT_TRUE(log.Contains(c.error)) << log.Joined();
        // Comparing the whole list also proves that the level is won only once, although the
        // frames keep running after the end.
        EXPECT_EQ(Events(), (std::vector<std::string>{"GameOverWin", "GameOverScreen.GetInFocus"}));
    }
}

} // namespace
