/*
 * Checks the result lines of the autopilot at three levels: formatting results made by hand,
 * playing whole headless games in this process, and parsing the command-line flags. A game run is
 * judged only by what it prints to standard output, its exit code, its log and the files it
 * leaves. Such runs share static event state with other tests in the process, so the fixture
 * resets it before and after each one.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "app/Game.h"
#include "app/Options.h"
#include "gameplay/GameEventManager.h"
#include "platform/Log.h"
#include "tools/autopilot/LevelResult.h"

using namespace platform;
using autopilot::LevelResult;
namespace fs = std::filesystem;

namespace {

// Used with regex_match, which must match the whole line, so an extra field makes it fail. Time
// has two decimals, damage one, and the score may be negative.
const std::regex kLine(R"(level=\d+ result=(cleared|lost|timeout|unfinished) time=\d+\.\d\d damage=\d+\.\d score=-?\d+ items=\d+)");

TEST(LevelResultTest, OneLineOfKeyAndValueForEveryOutcome) {
    struct Case {
        LevelResult r;
        const char* line;
    };
    // The fields are level, outcome, time, damage, score and items. 100.25 is exact in binary and
    // lies halfway between two results; it goes to the even digit, hence 100.2.
    const std::vector<Case> cases = {
        {{3, LevelResult::Outcome::Cleared, 21.434f, 12, 340, 2}, "level=3 result=cleared time=21.43 damage=12.0 score=340 items=2"},
        {{1, LevelResult::Outcome::Lost, 9.5f, 100.25f, 0, 0}, "level=1 result=lost time=9.50 damage=100.2 score=0 items=0"},
        {{27, LevelResult::Outcome::Timeout, 180, 0, 123456, 9}, "level=27 result=timeout time=180.00 damage=0.0 score=123456 items=9"},
        {{8, LevelResult::Outcome::Unfinished, 0, 0, 0, 0}, "level=8 result=unfinished time=0.00 damage=0.0 score=0 items=0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(autopilot::FormatResult(c.r), c.line);
        EXPECT_TRUE(std::regex_match(autopilot::FormatResult(c.r), kLine)) << c.line;
    }
}

TEST(LevelResultTest, TheRepeatsOfEndlessModeHaveALineEachAfterTheLevels) {
    using O = LevelResult::Outcome;
    // Results without a repeat number get a line each, while those of one repeat are merged. For
    // repeat 1 the time is 10 + 5.5 + 60 = 75.50, the damage 1 + 100 + 0 = 101 and the items 2 + 0
    // + 1 = 3. The score is the last one, 400, not a sum. The outcome is lost although a timeout
    // follows, and 1/3 means one level cleared of three played.
    std::vector<LevelResult> results = {
        {.level = 7, .outcome = O::Cleared, .time = 20, .damage = 5, .score = 100, .items = 1},
        {.level = 8, .outcome = O::Cleared, .time = 30, .damage = 0, .score = 200, .items = 0},
        {.level = 3, .outcome = O::Cleared, .time = 10, .damage = 1, .score = 300, .items = 2, .repeat = 1},
        {.level = 4, .outcome = O::Lost, .time = 5.5f, .damage = 100, .score = 310, .items = 0, .repeat = 1},
        {.level = 5, .outcome = O::Timeout, .time = 60, .damage = 0, .score = 400, .items = 1, .repeat = 1},
        {.level = 3, .outcome = O::Unfinished, .time = 1.25f, .damage = 0, .score = 450, .items = 0, .repeat = 2},
    };
    EXPECT_EQ(autopilot::ReportLines(results),
              (std::vector<std::string>{"level=7 result=cleared time=20.00 damage=5.0 score=100 items=1",
                                        "level=8 result=cleared time=30.00 damage=0.0 score=200 items=0",
                                        "repeat=1 result=lost time=75.50 damage=101.0 score=400 items=3 levels=1/3",
                                        "repeat=2 result=unfinished time=1.25 damage=0.0 score=450 items=0 levels=0/1"}));
    // Keeps only the first level of repeat 1, which was cleared, so the repeat as a whole counts
    // as cleared.
    results.resize(3);
    EXPECT_EQ(autopilot::ReportLines(results).back(),
              "repeat=1 result=cleared time=10.00 damage=1.0 score=300 items=2 levels=1/1");
    EXPECT_TRUE(autopilot::ReportLines({}).empty());
}

// Neither pattern matches the other's lines: this one starts with the repeat and ends with the
// levels cleared out of those played.
const std::regex kRepeatLine(
    R"(repeat=\d+ result=(cleared|lost|timeout|unfinished) time=\d+\.\d\d damage=\d+\.\d score=-?\d+ items=\d+ levels=\d+/\d+)");

class AutopilotRunTest : public ::testing::Test {
protected:
    AutopilotRunTest() {
        dir = fs::temp_directory_path() / ("nr_autopilot_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        // The event state is static, so listeners or values from an earlier test in this process
        // would otherwise reach the game started here.
        GameEventManager::ResetForTests();
        Log::SetStderr(false);
    }
    ~AutopilotRunTest() override {
        Log::SetStderr(true);
        GameEventManager::ResetForTests();
        fs::remove_all(dir);
    }
    // Options for a headless game that starts at the given level. The seed is fixed so that runs
    // are comparable, and the data directory lies under the temporary one, which keeps a player's
    // own files out of it.
    Options Pilot(int level) const {
        Options o;
        o.headless = true;
        o.autopilot = true;
        o.scene = "GameScene";
        o.level = level;
        o.seed = 5;
        o.assetsDir = NR_BUILT_ASSETS;
        o.dataDir = (dir / "data").string();
        return o;
    }
    // The lines the run printed, and its exit code.
    std::vector<std::string> Play(const Options& o, int& code) {
        testing::internal::CaptureStdout();
        code = RunGame(o);
        const std::string out = testing::internal::GetCapturedStdout();
        std::vector<std::string> lines;
        size_t at = 0;
        // Splits at line ends. A last piece without a newline still counts as a line, empty lines
        // are kept, and empty output gives no lines at all.
        while (at < out.size()) {
            size_t end = out.find('\n', at);
            if (end == std::string::npos) end = out.size();
            lines.push_back(out.substr(at, end - at));
            at = end + 1;
        }
        return lines;
    }
    fs::path dir;
};

TEST_F(AutopilotRunTest, ClearsTheFirstLevelAndPrintsItsLine) {
    // Starts at a value that is neither success nor failure, so the check on the code proves that
    // the run set it.
    int code = -1;
    const auto lines = Play(Pilot(1), code);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], kLine)) << lines[0];
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the line begins with the text.
    EXPECT_EQ(lines[0].rfind("level=1 result=cleared ", 0), 0u) << lines[0];
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(fs::exists(dir / "data" / "prefs.json")) << "the pilot's games are not saved as the player's";
}

TEST_F(AutopilotRunTest, ALevelOutOfTimeIsNotClearedAndFailsTheRun) {
    Options o = Pilot(2);
    o.maxSeconds = 2;
    int code = -1;
    const auto lines = Play(o, code);
    ASSERT_EQ(lines.size(), 1u);
    // The second decimal is left open, because the limit may be noticed a fraction of a frame
    // after 2 seconds.
    EXPECT_EQ(lines[0].rfind("level=2 result=timeout time=2.0", 0), 0u) << lines[0];
    EXPECT_EQ(code, 1);
}

TEST_F(AutopilotRunTest, ARunGoesOnFromLevelToLevelWithALineEach) {
    Options o = Pilot(1);
    o.run = true;
    o.maxSeconds = 12;
    // Ends the run by frame count, 1320 in all, wherever the pilot is by then. So the number of
    // lines is not fixed, and only the first level has to be cleared.
    o.frames = 60 * 22; // long enough for the first two levels
    int code = -1;
    const auto lines = Play(o, code);
    ASSERT_GE(lines.size(), 2u);
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(std::regex_match(lines[i], kLine)) << lines[i];
        EXPECT_EQ(lines[i].rfind("level=" + std::to_string(i + 1) + " ", 0), 0u) << lines[i];
    }
    EXPECT_EQ(lines[0].rfind("level=1 result=cleared", 0), 0u) << lines[0];
}

TEST_F(AutopilotRunTest, AnEndlessRunCarriesOnPastEveryLevelAndEndsAfterItsRepeats) {
    // Two game seconds a level: none is cleared, so every level is followed by the next in a fresh
    // scene, the last by the repeats' levels, each started where the controller puts it.
    Options o = Pilot(8);
    o.endless = 2;
    o.carryOn = true;
    o.run = true;
    o.maxSeconds = 2;
    int code = -1;
    const auto lines = Play(o, code);
    ASSERT_GE(lines.size(), 3u);
    // Counts the level lines by their form, so the test does not need to know which level is the
    // last. Line i must be for level 8 + i.
    size_t levels = 0;
    while (levels < lines.size() && std::regex_match(lines[levels], kLine)) {
        EXPECT_EQ(lines[levels].rfind("level=" + std::to_string(8 + levels) + " result=timeout time=2.0", 0), 0u)
            << lines[levels];
        ++levels;
    }
    EXPECT_GE(levels, 1u);
    ASSERT_EQ(lines.size(), levels + 2) << "one line a repeat after the levels";
    for (int r = 1; r <= 2; ++r) {
        // The repeats follow the levels directly: after three level lines, repeat 1 is at index 3
        // and repeat 2 at index 4.
        const std::string& line = lines[levels + static_cast<size_t>(r) - 1];
        EXPECT_TRUE(std::regex_match(line, kRepeatLine)) << line;
        EXPECT_EQ(line.rfind("repeat=" + std::to_string(r) + " result=timeout ", 0), 0u) << line;
        // No level was cleared, yet at least one was played, which the next check shows by ruling
        // out 0/0.
        EXPECT_NE(line.find(" levels=0/"), std::string::npos) << line;
        EXPECT_EQ(line.find(" levels=0/0"), std::string::npos) << line;
    }
    EXPECT_EQ(code, 1);
}

TEST_F(AutopilotRunTest, WithoutCarryOnARunStopsAtItsFirstLevelNotCleared) {
    Options o = Pilot(1);
    // Asks for a repeat that is never reached: the first level times out after one second and ends
    // the run, leaving a single line.
    o.endless = 1;
    o.run = true;
    o.maxSeconds = 1;
    int code = -1;
    const auto lines = Play(o, code);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("level=1 result=timeout", 0), 0u) << lines[0];
    EXPECT_EQ(code, 1);
}

TEST_F(AutopilotRunTest, ASceneWithoutALevelEndsWithNoLineAndFails) {
    Options o = Pilot(1);
    o.scene = "CoreDemoScene";
    // Catches the log message even though the fixture has turned off log output to standard error.
    LogCapture log;
    int code = -1;
    const auto lines = Play(o, code);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains("autopilot: no object tagged \"GameController\"")) << log.Joined();
}

TEST(AutopilotOptionsTest, ThePilotsFlagsNeedTheAutopilot) {
    // The first four argument lists lack the autopilot flag. The last two have it but give a
    // number out of range: -1 repeats and a limit of 0 seconds.
    for (std::vector<const char*> args : {std::vector<const char*>{"novaraider", "--idle-pilot"},
                                          std::vector<const char*>{"novaraider", "--run"},
                                          std::vector<const char*>{"novaraider", "--endless", "10"},
                                          std::vector<const char*>{"novaraider", "--carry-on"},
                                          std::vector<const char*>{"novaraider", "--autopilot", "--endless", "-1"},
                                          std::vector<const char*>{"novaraider", "--autopilot", "--max-seconds", "0"}}) {
        Options o;
        // Keeps the parser's complaints out of the test output. The capture is ended before the
        // check, so a failure message is not swallowed.
        testing::internal::CaptureStderr();
        const auto code = ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, std::optional<int>(2)) << args.back();
    }
    std::vector<const char*> args = {"novaraider", "--autopilot", "--idle-pilot", "--run", "--max-seconds", "30"};
    Options o;
    // An empty result means the options were accepted; a refusal carries an exit code, 2 in the
    // cases above.
    EXPECT_FALSE(ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o));
    EXPECT_TRUE(o.autopilot && o.idlePilot && o.run);
    EXPECT_FLOAT_EQ(o.maxSeconds, 30);

    // Endless repeats come after the run to the last level, so they ask for the run.
    args = {"novaraider", "--autopilot", "--endless", "10", "--carry-on"};
    // A fresh object, so the run flag cannot be left over from the parse above; the arguments here
    // do not name it.
    Options e;
    EXPECT_FALSE(ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), e));
    EXPECT_TRUE(e.run && e.carryOn);
    EXPECT_EQ(e.endless, 10);
}

} // namespace
