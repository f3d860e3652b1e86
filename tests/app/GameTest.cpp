/*
 * Tests option parsing and whole runs of RunGame inside the test process, judging them by exit
 * code, captured log, console output and the files left behind. Each test gets its own temp
 * folder, whose data subfolder serves as the game's data folder. The log file, the console switch
 * and the environment belong to the whole process, so a test that changes one puts it back before
 * it ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Game.h"
#include "app/Options.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Time.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Builds a C-style argv around the given words. The pointers lead into args, which is taken by
// value to be writable and lives until the call returns. An empty result means the game should go
// on and run; a number is the exit code to stop with.
std::optional<int> Parse(std::vector<std::string> args, Options& o) {
    std::vector<char*> argv;
    static std::string name = "novaraider";
    argv.push_back(name.data());
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), o);
}

class GameTest : public ::testing::Test {
protected:
    GameTest() {
        // Process id and test name together keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("nr_game_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "data");
    }
    ~GameTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(GameTest, OptionsStopOrRunAsTheyShould) {
    struct Case {
        std::vector<std::string> args;
        std::optional<int> exit;
    };
    // The seed rows probe the edge of 64 bits: 18446744073709551615 is 2^64 - 1 and accepted,
    // while one more must be refused and not wrap round to 0. A sign or trailing letters are
    // refused too. The last row is about a combination: --screenshot is turned down together with
    // --headless.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--version"}, 0},
        {{"--no-such-option"}, 2},
        {{"--frames", "-3"}, 2},
        {{"--level", "28"}, 2},
        {{"--headless", "--frames", "10", "--seed", "4", "--scene", "X"}, std::nullopt},
        {{"--seed", "18446744073709551615"}, std::nullopt},
        {{"--seed", "18446744073709551616"}, 2},
        {{"--seed", "99999999999999999999999"}, 2},
        {{"--seed", "-1"}, 2},
        {{"--seed", "4x"}, 2},
        {{"--headless", "--frames", "3", "--screenshot", "shot.png"}, 2},
    };
    for (const auto& c : cases) {
        // Fresh options for each case, so that nothing parsed earlier carries over. The captured
        // output is thrown away, as only the exit code counts here.
        Options o;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        auto r = Parse(c.args, o);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(r, c.exit) << c.args.front() << " " << c.args.back();
    }
    Options o;
    Parse({"--headless", "--frames", "10", "--seed", "4"}, o);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 10);
    EXPECT_EQ(o.seed, 4u);
}

// The video driver named in the environment does not exist, so SDL cannot bring up a display. The
// variable is removed straight after the run, before any check, because later tests in this
// process would inherit it.
TEST_F(GameTest, AScreenshotWithNoDisplaySaysSoAndFails) {
    ::setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    Options o;
    o.scene = "CoreDemoScene";
    o.frames = 3;
    o.screenshot = (dir / "shot.png").string();
    o.assetsDir = NR_BUILT_ASSETS;
    o.dataDir = (dir / "data").string();
    LogCapture log;
    const int code = RunGame(o);
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_NE(code, 0);
    EXPECT_TRUE(log.Contains("the screenshot cannot be taken")) << log.Joined();
    EXPECT_FALSE(fs::exists(o.screenshot));
}

TEST_F(GameTest, ALogFileThatTakesNoWritesIsReportedOnce) {
    // On Linux /dev/full opens normally and fails writes as if the disk were full, so the trouble
    // shows only once a line is written.
    ASSERT_TRUE(Log::SetFile("/dev/full")) << "opens like any file";
    testing::internal::CaptureStderr();
    Log::Info("first");
    Log::Info("second");
    const std::string err = testing::internal::GetCapturedStderr();
    // Detaches the log from the device, or later tests would go on writing to it.
    Log::SetFile({});
    EXPECT_NE(err.find("cannot write the log file /dev/full"), std::string::npos) << err;
    // Searches again from one character past the first hit. Finding nothing there proves that two
    // failed lines gave a single report.
    EXPECT_EQ(err.find("cannot write", err.find("cannot write") + 1), std::string::npos) << "once";
}

TEST_F(GameTest, DemoRunsHeadlessAndKeepsItsBestScore) {
    Options o;
    o.headless = true;
    o.scene = "CoreDemoScene";
    o.frames = 240;
    // The fixed seed and frame count make the run repeatable, which is what allows exact figures
    // for ships and score below.
    o.seed = 1;
    o.assetsDir = NR_BUILT_ASSETS;
    o.dataDir = (dir / "data").string();
    LogCapture log;
    EXPECT_EQ(RunGame(o), 0);
    EXPECT_EQ(log.Count("DemoSpawner: spawned ship"), 5);
    EXPECT_TRUE(log.Contains("DemoScore: score=50"));
    // A new store opened on the folder after the game has returned sees what was saved, not what
    // the game had in memory.
    EXPECT_EQ(PreferenceStore(dir / "data").GetInt("demoBestScore", 0), 50) << "saved at quit";
}

TEST_F(GameTest, ValidateListsEveryProblemAndFailsOnThem) {
    fs::create_directories(dir / "assets/scenes");
    // The stream is a temporary, closed at the end of this statement, so the scene is complete on
    // disk before RunGame reads it.
    std::ofstream(dir / "assets/scenes/Bad.json") << R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})";
    Options o;
    o.validate = true;
    o.assetsDir = (dir / "assets").string();
    testing::internal::CaptureStdout();
    int rc = RunGame(o);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(rc, 0);
    EXPECT_NE(out.find("unknown component type \"Nope\""), std::string::npos) << out;

    // The counter-check: the same options on the built assets must give 0, so the failure above
    // came from the bad scene and not from validating as such.
    o.assetsDir = NR_BUILT_ASSETS;
    testing::internal::CaptureStdout();
    rc = RunGame(o);
    out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(rc, 0) << out;
}

} // namespace

namespace {

TEST_F(GameTest, TheWindowDemoSceneAlsoRunsHeadlessWithoutErrors) {
    Options o;
    o.headless = true;
    o.scene = "DemoScene";
    o.frames = 300;
    o.seed = 2;
    o.assetsDir = NR_BUILT_ASSETS;
    o.dataDir = (dir / "data").string();
    LogCapture log;
    EXPECT_EQ(RunGame(o), 0);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

} // namespace

namespace {

// The console shows warnings and errors; --verbose adds the informational lines; the file gets all.
TEST_F(GameTest, TheConsoleShowsInformationalLinesOnlyWhenVerbose) {
    for (bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "verbose" : "quiet");
        Options o;
        o.headless = true;
        o.scene = "CoreDemoScene";
        o.frames = 30;
        o.seed = 1;
        o.assetsDir = NR_BUILT_ASSETS;
        o.dataDir = (dir / "data").string();
        o.logFile = (dir / (verbose ? "verbose.log" : "quiet.log")).string();
        o.verbose = verbose;
        LogCapture log;
        // SetStderr returns the previous setting, which is kept to be put back after the run. The
        // console has to be on before the capture starts, or there would be nothing to compare.
        const bool stderrBefore = Log::SetStderr(true);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunGame(o), 0);
        // Logged after the game but still inside the capture. Both lines must appear even in the
        // quiet round, which shows that the game's own console filter ended with it.
        Log::Warning("after the game");
        Log::Info("after the game");
        const std::string console = testing::internal::GetCapturedStderr();
        Log::SetStderr(stderrBefore);
        Log::SetFile({});

        const std::string last = "novaraider: 30 frames";
        EXPECT_TRUE(log.Contains(last)) << log.Joined();
        // One check for both rounds: the closing line must be on the console when verbose and
        // missing when quiet. The log file must hold it either way.
        EXPECT_EQ(console.find(last) != std::string::npos, verbose) << console;
        EXPECT_NE(console.find("[warning] after the game\nafter the game\n"), std::string::npos)
            << "the game leaves the console as it found it";
        std::stringstream file;
        file << std::ifstream(o.logFile).rdbuf();
        EXPECT_NE(file.str().find(last), std::string::npos);
    }
}

} // namespace
