// The road of a level through the executable, from committed input replays: a fresh install from the
// first screen through level 1 to a loss on level 2 and back to the title with the new best score; level 8's boss through
// its continue button into level 9, lost and restarted; and the last level bought, won and followed by
// the game-won screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "GameProcess.h"

namespace fs = std::filesystem;

namespace {

class RoadTest : public ::testing::Test {
protected:
    RoadTest()
        : dir(fs::temp_directory_path() /
              ("nr_road_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~RoadTest() override { fs::remove_all(dir); }

    int Run(const std::string& replay, int frames, std::vector<std::string> extra = {}) {
        const fs::path logFile = dir / "game.log";
        std::vector<std::string> args = {NR_GAME_EXECUTABLE, "--headless", "--frames", std::to_string(frames),
                                         "--replay", std::string(NR_LAUNCH_REPLAYS) + "/" + replay,
                                         "--data-dir", (dir / "data").string(), "--log", logFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunGameProcess(std::move(args), logFile, log);
    }
    // Each line after the one before, in order; the position of the last, or npos with the first missing.
    size_t InOrder(const std::vector<std::string>& lines, std::string& missing) const {
        size_t at = 0;
        for (const std::string& l : lines) {
            at = log.find(l, at);
            if (at == std::string::npos) {
                missing = l;
                return at;
            }
            at += l.size();
        }
        return at;
    }
    nlohmann::json Entries() const {
        std::ifstream in(dir / "data" / "prefs.json");
        const auto j = nlohmann::json::parse(in, nullptr, false);
        return j.is_object() && j.contains("entries") ? j["entries"] : nlohmann::json::object();
    }
    static int Int(const nlohmann::json& e, const char* key) {
        return e.contains(key) && e[key].contains("v") && e[key]["v"].is_number_integer() ? e[key]["v"].get<int>() : -1;
    }

    // A save with levels 1 to 26 beaten and unlocked, the given carrots and a best score.
    void PrepareSave(int coins) const {
        nlohmann::json e = nlohmann::json::object();
        for (int n = 1; n <= 26; ++n) {
            e["level" + std::to_string(n) + "isUnlocked"] = {{"t", "int"}, {"v", 1}};
            e["level" + std::to_string(n) + "isBeaten"] = {{"t", "int"}, {"v", 1}};
        }
        e["lastUnlockedLevelNumber"] = {{"t", "int"}, {"v", 26}};
        e["coins"] = {{"t", "int"}, {"v", coins}};
        e["level1"] = {{"t", "int"}, {"v", 52000}};
        std::ofstream(dir / "data" / "prefs.json") << nlohmann::json{{"entries", e}, {"version", 1}}.dump();
    }

    fs::path dir;
    std::string log;
};

TEST_F(RoadTest, AFreshInstallGoesFromTheFirstScreenThroughLevelOneToALossOnLevelTwoAndBackToTheTitleWithTheNewBest) {
    ASSERT_EQ(Run("road_defeat.nrinput", 2000), 0) << log;
    std::string missing;
    const size_t end = InOrder({"FirstScreenController", "GDPRDialogController::ShowDialog",
                                "TitleScreenController caption=HIGH SCORE:0",
                                "LoadingScreenController nextSceneName=LevelSelectScene",
                                "LoadingScreenController nextSceneName=GameScene", "StartWave currentWave=0 LevelManager.levelNo=1",
                                "StartWave currentWave=1 LevelManager.levelNo=2", "GameScreenController::ShowGameLostScreen", "LostLevelDialogController HandleButtonClick",
                                "LoadingScreenController nextSceneName=TitleScene", "TitleScreenController caption=HIGH SCORE:"},
                               missing);
    ASSERT_NE(end, std::string::npos) << "missing, in order: " << missing << "\n" << log;
    const auto e = Entries();
    EXPECT_EQ(e.value("GDPR_npa", nlohmann::json::object()).value("v", ""), "pa") << e.dump();
    const int best = Int(e, "level1");
    EXPECT_GT(best, 0) << e.dump();
    EXPECT_EQ(log.compare(end, std::to_string(best).size(), std::to_string(best)), 0)
        << "the title shows the new best score " << best;
    EXPECT_EQ(Int(e, "level1isUnlocked"), 1);
    EXPECT_EQ(Int(e, "level2isBeaten"), 1) << "reaching a level marks it";
    EXPECT_EQ(log.find("StartWave currentWave=2"), std::string::npos) << "the run is lost on level 2";
    EXPECT_EQ(log.find("GDPRDialogController::ShowDialog", end), std::string::npos) << "nothing is pressed on the title";
}

// Continue after the boss adds 1 to the level before the next wave starts; the next defeat shows the
// lost result, whose focused Restart plays that level again.
TEST_F(RoadTest, TheBossScreensContinueGoesOnToTheNextLevelAndALossRestartsIt) {
    ASSERT_EQ(Run("road_boss.nrinput", 4300, {"--scene", "GameScene", "--level", "8"}), 0) << log;
    std::string missing;
    const size_t end = InOrder({"StartWave currentWave=7 LevelManager.levelNo=8", "SetActiveButton ContinueLevelButton",
                                "StartWave currentWave=8 LevelManager.levelNo=9",
                                "GamsScreenController::HandleButtonClick ContinueLevelButton",
                                "GameScreenController::ShowGameLostScreen", "LostLevelDialogController HandleButtonClick",
                                "LoadingScreenController nextSceneName=GameScene", "StartWave currentWave=8 LevelManager.levelNo=9"},
                               missing);
    ASSERT_NE(end, std::string::npos) << "missing, in order: " << missing << "\n" << log;
    const auto e = Entries();
    EXPECT_EQ(Int(e, "level8isBeaten"), 1) << e.dump();
    EXPECT_EQ(Int(e, "level9isUnlocked"), 1) << e.dump();
    EXPECT_GE(Int(e, "level1"), 10000) << "the boss alone is worth 10000\n" << e.dump();
}

// The last level from a prepared save: bought on the world screen, launched on the next visit (which keeps
// the scroll position), then won: the boss screen's continue, the end-of-level dialog's count and its
// continue, and the game-won screen.
TEST_F(RoadTest, TheLastLevelIsBoughtLaunchedAndWonAndTheGameEndsOnTheGameWonScreen) {
    PrepareSave(45);
    ASSERT_EQ(Run("world_last.nrinput", 1300, {"--scene", "LevelSelectScene", "--seed", "7"}), 0) << log;
    std::string missing;
    ASSERT_NE(InOrder({"Active button is now 25", "Active button is now 27", "LoadingScreenController nextSceneName=GameScene",
                       "StartWave currentWave=26 LevelManager.levelNo=27"},
                      missing),
              std::string::npos)
        << "missing, in order: " << missing << "\n" << log;
    auto e = Entries();
    EXPECT_EQ(Int(e, "level27isUnlocked"), 1) << e.dump();
    EXPECT_EQ(Int(e, "lastUnlockedLevelNumber"), 27);
    EXPECT_EQ(Int(e, "coins"), 5) << "level 27 costs 40 carrots";
    EXPECT_FALSE(e.contains("lastWorldSelectScrollYPos")) << "a bought level launches without storing the scroll";

    ASSERT_EQ(Run("world_last.nrinput", 1300, {"--scene", "LevelSelectScene", "--seed", "7"}), 0) << log;
    e = Entries();
    EXPECT_EQ(Int(e, "coins"), 5) << "an open level is launched for nothing";
    EXPECT_TRUE(e.contains("lastWorldSelectScrollYPos")) << e.dump();

    ASSERT_EQ(Run("game_won.nrinput", 5200, {"--scene", "GameScene", "--level", "27"}), 0) << log;
    const size_t end = InOrder({"StartWave currentWave=26 LevelManager.levelNo=27", "ZARBossMusic::Start boss_final",
                                "SetActiveButton ContinueLevelButton", "AddWinningGame levelNumber=27",
                                "GamsScreenController::HandleButtonClick ContinueLevelButton", "StartCounting score=",
                                "OnCountingCompleted sender=TotalScore", "SetActiveButton ContinueButton",
                                "EndLevelDialogController HandleButtonClick", "LevelManager.levelNo=28",
                                "screenController.musicAudioClip=title"},
                               missing);
    ASSERT_NE(end, std::string::npos) << "missing, in order: " << missing << "\n" << log;
    EXPECT_EQ(log.find("GameWonScreenController::HandleButtonClick"), std::string::npos) << "the run ends on the game-won screen";
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    e = Entries();
    EXPECT_EQ(Int(e, "level27isBeaten"), 1) << e.dump();
    EXPECT_EQ(Int(e, "level27wins"), 1) << e.dump();
    EXPECT_GE(Int(e, "level1"), 52000);
}

} // namespace
