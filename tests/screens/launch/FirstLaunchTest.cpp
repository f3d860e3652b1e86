/*
 * Plays a recorded first launch through the real game executable and judges it by the log and
 * saved preferences it leaves. A run replaces the held log text, and most checks then chain
 * searches, each starting at the previous hit, so they prove order as well as presence. The data
 * folder outlives a run but not a test, so a second run in one test starts from the answers the
 * first one stored.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "GameProcess.h"
#include "ServiceProcess.h"

namespace fs = std::filesystem;

namespace {

// The game run headless on the first-launch replay, its data folder kept across runs of one test.
class FirstLaunchTest : public ::testing::Test {
protected:
    // The process id and test name keep parallel test processes apart. The wipe comes first
    // because process ids are reused, and leftover preferences would make this no longer a first
    // launch.
    FirstLaunchTest()
        : dir(fs::temp_directory_path() /
              ("nr_launch_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    ~FirstLaunchTest() override { fs::remove_all(dir); }

    // Runs the game to its end; the log of this run is in `log`.
    int Run(const std::string& service) {
        // A new name for each run means that a run that writes no log reads as empty, not as the
        // previous run's text.
        const fs::path logFile = dir / ("game" + std::to_string(++runs) + ".log");
        std::vector<std::string> args = {NR_GAME_EXECUTABLE, "--headless", "--frames", "2400", "--seed", "7",
                                         "--replay", std::string(NR_LAUNCH_REPLAYS) + "/first_launch.nrinput",
                                         "--data-dir", (dir / "data").string(), "--log", logFile.string(),
                                         "--service", service};
        return RunGameProcess(std::move(args), logFile, log);
    }
    // Where the line first appears after `from`, or npos.
    size_t At(const std::string& fragment, size_t from = 0) const { return log.find(fragment, from); }
    // Searches the raw text, so the key must hold a string value written with one space after the
    // colon. An absent file, key or value marker gives an empty string.
    std::string Stored(const std::string& key) const {
        std::ifstream in(dir / "data" / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        const std::string text = s.str();
        const size_t k = text.find("\"" + key + "\"");
        if (k == std::string::npos) return "";
        const size_t v = text.find("\"v\": \"", k);
        if (v == std::string::npos) return "";
        // The marker is 6 characters long: found at 20 before the value pa, it puts the text at 26
        // and the closing quote at 28, so the length is 28 - 20 - 6 = 2.
        return text.substr(v + 6, text.find('"', v + 6) - v - 6);
    }
    // The road from the title through the loading screen into the level, in order from `from`.
    void ExpectTitleThenGame(size_t from) {
        const size_t title = At("screenController.musicAudioClip=menu_orbit", from);
        ASSERT_NE(title, std::string::npos) << "the title is reached\n" << log;
        const size_t play = At("PlayButton", title);
        ASSERT_NE(play, std::string::npos) << "Play is pressed by the keyboard\n" << log;
        const size_t loading = At("LoadingScreenController nextSceneName=GameScene", play);
        ASSERT_NE(loading, std::string::npos) << log;
        EXPECT_NE(At("StartWave currentWave=0", loading), std::string::npos) << "the level starts\n" << log;
    }

    fs::path dir;
    std::string log;
    int runs = 0;
};

// In the check on [error], a log without one gives npos, the largest size_t, which passes; an
// error before the level's loading line gives a smaller position and fails.
TEST_F(FirstLaunchTest, TheFirstLaunchAsksWithTheServicesWordingThenTheSecondDoesNot) {
    testing_support::ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    ASSERT_EQ(Run(service.BaseUrl()), 0) << log;
    const size_t asked = At("GDPRDialogController::ShowDialog");
    ASSERT_NE(asked, std::string::npos) << "the question is asked on a fresh install\n" << log;
    EXPECT_NE(At("titleText="), std::string::npos) << "with the wording from the service\n" << log;
    const size_t yes = At("HandleButtonClick YesButton", asked);
    ASSERT_NE(yes, std::string::npos) << "answered by the keyboard\n" << log;
    EXPECT_EQ(Stored("GDPR_npa"), "pa");
    EXPECT_NE(At("async.progress=", yes), std::string::npos) << "the first screen's bar follows the title's load\n" << log;
    ExpectTitleThenGame(yes);
    // The screens' part of the run is clean (the level's own log is the level tests' business).
    EXPECT_GT(At("[error]"), At("LoadingScreenController nextSceneName=GameScene")) << log;

    ASSERT_EQ(Run(service.BaseUrl()), 0) << log;
    EXPECT_NE(At("CheckIfPlayerHasMadeChoice returning True"), std::string::npos) << log;
    EXPECT_EQ(At("GDPRDialogController::ShowDialog"), std::string::npos) << "not asked again\n" << log;
    // Positions from the first run mean nothing in the new log, and there is no dialog line to
    // start from, so the search begins at 0.
    ExpectTitleThenGame(0);
}

TEST_F(FirstLaunchTest, WithNoServiceRunningTheTitleIsReachedToo) {
    testing_support::ServiceProcess service;
    const std::string gone = service.BaseUrl();
    service.Stop(); // nothing listens there any more
    ASSERT_EQ(Run(gone), 0) << log;
    const size_t asked = At("GDPRDialogController::ShowDialog");
    ASSERT_NE(asked, std::string::npos) << "asked with the built-in wording\n" << log;
    const size_t yes = At("HandleButtonClick YesButton", asked);
    ASSERT_NE(yes, std::string::npos) << log;
    ExpectTitleThenGame(yes);
}

} // namespace
