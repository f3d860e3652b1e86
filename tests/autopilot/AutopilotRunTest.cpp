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

const std::regex kLine(R"(level=\d+ result=(cleared|lost|timeout|unfinished) time=\d+\.\d\d damage=\d+\.\d score=-?\d+ items=\d+)");

TEST(LevelResultTest, OneLineOfKeyAndValueForEveryOutcome) {
    struct Case {
        LevelResult r;
        const char* line;
    };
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

class AutopilotRunTest : public ::testing::Test {
protected:
    AutopilotRunTest() {
        dir = fs::temp_directory_path() / ("nr_autopilot_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        GameEventManager::ResetForTests();
        Log::SetStderr(false);
    }
    ~AutopilotRunTest() override {
        Log::SetStderr(true);
        GameEventManager::ResetForTests();
        fs::remove_all(dir);
    }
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
    int code = -1;
    const auto lines = Play(Pilot(1), code);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(lines[0], kLine)) << lines[0];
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
    EXPECT_EQ(lines[0].rfind("level=2 result=timeout time=2.0", 0), 0u) << lines[0];
    EXPECT_EQ(code, 1);
}

TEST_F(AutopilotRunTest, ARunGoesOnFromLevelToLevelWithALineEach) {
    Options o = Pilot(1);
    o.run = true;
    o.maxSeconds = 12;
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

TEST_F(AutopilotRunTest, ASceneWithoutALevelEndsWithNoLineAndFails) {
    Options o = Pilot(1);
    o.scene = "CoreDemoScene";
    LogCapture log;
    int code = -1;
    const auto lines = Play(o, code);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.Contains("autopilot: no object tagged \"GameController\"")) << log.Joined();
}

TEST(AutopilotOptionsTest, ThePilotsFlagsNeedTheAutopilot) {
    for (std::vector<const char*> args : {std::vector<const char*>{"novaraider", "--idle-pilot"},
                                          std::vector<const char*>{"novaraider", "--run"},
                                          std::vector<const char*>{"novaraider", "--autopilot", "--max-seconds", "0"}}) {
        Options o;
        testing::internal::CaptureStderr();
        const auto code = ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, std::optional<int>(2)) << args.back();
    }
    std::vector<const char*> args = {"novaraider", "--autopilot", "--idle-pilot", "--run", "--max-seconds", "30"};
    Options o;
    EXPECT_FALSE(ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o));
    EXPECT_TRUE(o.autopilot && o.idlePilot && o.run);
    EXPECT_FLOAT_EQ(o.maxSeconds, 30);
}

} // namespace
