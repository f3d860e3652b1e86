/*
 * Signs in to the local game service, reports scores and achievements, and checks both the
 * callbacks and the file the results end up in. The fixture gives each test its own folder and
 * registers a preference store there, and the service keeps its score file in the same folder.
 * Callbacks come in a later frame, so tests run frames between a call and its check. The last
 * tests use the score store directly on damaged files, opening it anew to see what was really
 * saved.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/services/LocalGameService.h"

using namespace platform;

namespace {

// The latency of 0.1 s set in the fixture is 5 of these frames.
constexpr float kFrame = 0.02f;

class LocalGameServiceTest : public testing::Test {
protected:
    LocalGameServiceTest() {
        dir = std::filesystem::temp_directory_path() /
              ("nr_gs_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // Has to be in place before the service is made, because the service takes the folder for
        // its score file from it.
        engine.Add<PreferenceStore>(dir);
        GameServiceSettings s;
        s.latencySeconds = 0.1f;
        s.userName = "Zed";
        service = std::make_unique<LocalGameService>(s);
    }
    ~LocalGameServiceTest() override {
        service.reset(); // before the folder goes
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    // A failing ASSERT in a helper returns from the helper alone; the calling test would go on and
    // fail at its own checks.
    void SignIn() {
        // The callback is optional; the sign-in still completes.
        service->Authenticate(nullptr);
        Frames(5);
        ASSERT_TRUE(service->IsAuthenticated());
    }

    Engine engine;
    std::filesystem::path dir;
    std::unique_ptr<LocalGameService> service;
};

TEST_F(LocalGameServiceTest, SignInCallsBackOnceInALaterFrame) {
    std::vector<int64_t> calls;
    service->Authenticate([&](bool ok) {
        EXPECT_TRUE(ok);
        calls.push_back(Time::frameCount());
    });
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(service->IsAuthenticated());
    EXPECT_EQ(service->LocalUserName(), "");
    Frames(4);
    EXPECT_TRUE(calls.empty());
    // 24 frames in all. The extra ones would show a second callback if there were one.
    Frames(20);
    // 0.1 s at 0.02 s a frame puts the answer in frame 5.
    EXPECT_EQ(calls, (std::vector<int64_t>{5}));
    EXPECT_TRUE(service->IsAuthenticated());
    EXPECT_EQ(service->LocalUserName(), "Zed");
}

TEST_F(LocalGameServiceTest, ACallbackMayReplaceTheServiceThatCallsIt) {
    int later = 0;
    // The callback destroys the service that is calling it, so after it returns the service must
    // not touch its own members or go on to the next callback.
    service->Authenticate([&](bool) { service.reset(); });
    service->Authenticate([&](bool) { ++later; }); // due in the same frame: must not run on a freed service
    Frames(10);
    EXPECT_EQ(service, nullptr);
    EXPECT_EQ(later, 0);
}

TEST_F(LocalGameServiceTest, AScriptedFailedSignInLeavesThePlayerOut) {
    service->ScriptAuth(false);
    int failures = 0;
    service->Authenticate([&](bool ok) { failures += ok ? 0 : 1; });
    Frames(10);
    EXPECT_EQ(failures, 1);
    EXPECT_FALSE(service->IsAuthenticated());
    service->ShowLeaderboardUI();
    // Without a signed-in player the request opens nothing and is not recorded as shown either.
    EXPECT_EQ(service->CurrentOverlay().kind, LocalGameService::Overlay::None);
    EXPECT_TRUE(service->ShownScreens().empty());
}

TEST_F(LocalGameServiceTest, ScoresAreStoredNextToThePreferencesAndKeepTheBest) {
    SignIn();
    std::vector<bool> results;
    auto note = [&](bool ok) { results.push_back(ok); };
    service->ReportScore(120, "board.main", note);
    // The lower score becomes the last one but leaves the best at 120.
    service->ReportScore(80, "board.main", note);
    service->ReportProgress("ach.first", 40, note);
    service->ReportProgress("ach.first", 25, note); // progress never goes back
    // More than 100 percent is limited to 100, which also marks the achievement as completed.
    service->ReportProgress("ach.second", 150, note);
    // Reports are answered in a later frame, just like the sign-in.
    EXPECT_TRUE(results.empty());
    Frames(5);
    EXPECT_EQ(results, (std::vector<bool>{true, true, true, true, true}));

    // A new service (the next run) reads the same file.
    LocalGameService next;
    EXPECT_EQ(next.Store().File(), dir / "gameservice.json");
    auto board = next.Store().Leaderboard("board.main");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->best, 120);
    EXPECT_EQ(board->last, 80);
    auto achievements = next.Store().Achievements();
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].id, "ach.first");
    // The later report of 25 was accepted with true, yet the stored 40 stays.
    EXPECT_DOUBLE_EQ(achievements[0].percentCompleted, 40);
    EXPECT_FALSE(achievements[0].completed);
    EXPECT_DOUBLE_EQ(achievements[1].percentCompleted, 100);
    EXPECT_TRUE(achievements[1].completed);

    std::vector<Achievement> loaded;
    service->LoadAchievements([&](const std::vector<Achievement>& a) { loaded = a; });
    EXPECT_TRUE(loaded.empty());
    Frames(5);
    EXPECT_EQ(loaded.size(), 2u);
}

TEST_F(LocalGameServiceTest, FailedReportsStoreNothing) {
    std::vector<bool> results;
    auto note = [&](bool ok) { results.push_back(ok); };
    LogCapture log;
    // Refused for want of a player, but the callback is still called, with false.
    service->ReportScore(5, "board.main", note); // not signed in
    Frames(5);
    EXPECT_TRUE(log.Contains("without a signed-in player"));
    SignIn();
    service->ScriptReport(false);
    service->ReportScore(7, "board.main", note);
    // Not a number is no usable progress, and it must not reach the store.
    service->ReportProgress("ach.first", std::nan(""), note);
    Frames(5);
    // All three reports were answered, each with false, so a caller is never left waiting for a
    // refused one.
    EXPECT_EQ(results, (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(service->Store().Leaderboard("board.main").has_value());
    EXPECT_TRUE(service->Store().Achievements().empty());
}

TEST_F(LocalGameServiceTest, OverlaysShowTheStoredRecord) {
    SignIn();
    service->ReportScore(42, "board.main", nullptr);
    service->ReportProgress("ach.first", 100, nullptr);
    Frames(5);
    service->ShowLeaderboardUI();
    auto view = service->CurrentOverlay();
    EXPECT_EQ(view.kind, LocalGameService::Overlay::Leaderboard);
    // The overlay takes its lines from the store, which is why the frames above are run before it
    // is opened.
    EXPECT_EQ(view.lines, (std::vector<std::string>{"board.main: 42"}));
    service->ShowAchievementsUI();
    EXPECT_EQ(service->CurrentOverlay().lines, (std::vector<std::string>{"ach.first: unlocked"}));
    service->CloseOverlay();
    EXPECT_EQ(service->CurrentOverlay().kind, LocalGameService::Overlay::None);
    // The list records what was shown, in order, and closing the overlay does not remove anything
    // from it.
    EXPECT_EQ(service->ShownScreens(), (std::vector<LocalGameService::Overlay>{LocalGameService::Overlay::Leaderboard,
                                                                                 LocalGameService::Overlay::Achievements}));
}

TEST_F(LocalGameServiceTest, AnUnreadableStoreIsSetAsideAndStartsEmpty) {
    std::ofstream(dir / "gameservice.json") << "{ not json";
    LogCapture log;
    ScoreStore store(dir / "gameservice.json");
    EXPECT_TRUE(store.Achievements().empty());
    EXPECT_TRUE(log.Contains("set aside"));
    bool kept = false;
    // The damaged file is renamed with a suffix, not deleted. A match at position 0 means that the
    // name starts with this prefix.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        kept = kept || e.path().filename().string().rfind("gameservice.json.corrupt-", 0) == 0;
    EXPECT_TRUE(kept);
    EXPECT_TRUE(store.ReportScore("board.main", 3));
    // Read through a new store, so the value comes from the file and not from memory.
    EXPECT_EQ(ScoreStore(dir / "gameservice.json").Leaderboard("board.main")->best, 3);
}

TEST_F(LocalGameServiceTest, TheScoreFileKeepsABackupThatOutlivesASpoiledFile) {
    const auto file = dir / "gameservice.json";
    ASSERT_TRUE(ScoreStore(file).ReportScore("board.main", 5));
    // The second save turns the file with 5 into the backup and writes 9 to the main file.
    ASSERT_TRUE(ScoreStore(file).ReportScore("board.main", 9));
    // Two rounds, because recovering once must not use up or damage the backup: 5 has to come back
    // the second time as well.
    for (int i = 0; i < 2; ++i) {
        std::ofstream(file) << "{ spoiled";
        EXPECT_EQ(ScoreStore(file).Leaderboard("board.main")->best, 5) << "the record before the last save";
    }
    int kept = 0;
    // Each comparison adds 0 or 1, so this counts the files set aside.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        kept += e.path().filename().string().rfind("gameservice.json.corrupt-", 0) == 0;
    EXPECT_EQ(kept, 2) << "a second spoiled file does not overwrite the first";
}

TEST_F(LocalGameServiceTest, ValuesOfTheWrongTypeInTheScoreFileAreDroppedNotFatal) {
    // Board a has a good best score with bad details, b holds text for a number, c is not an
    // object, and d holds 2^64 - 1, more than a signed 64-bit integer can take.
    std::ofstream(dir / "gameservice.json") << R"({"version": 1,
        "leaderboards": {"a": {"best": 5, "last": "x", "reports": [1]}, "b": {"best": "9"}, "c": 3,
                         "d": {"best": 18446744073709551615}},
        "achievements": {"x": "half", "y": 40, "z": null}})";
    LogCapture log;
    ScoreStore store(dir / "gameservice.json");
    auto a = store.Leaderboard("a");
    ASSERT_TRUE(a.has_value());
    EXPECT_EQ(a->best, 5);
    // The unreadable last score takes the value of the best one, so the entry stays usable.
    EXPECT_EQ(a->last, 5);
    EXPECT_EQ(a->reports, 1);
    // Board a alone is left; b, c and d have no usable best score.
    EXPECT_EQ(store.Leaderboards().size(), 1u);
    ASSERT_EQ(store.Achievements().size(), 1u);
    EXPECT_EQ(store.Achievements()[0].id, "y");
    // The store still saves after dropping the bad entries, and the next line reads the new best
    // back from the file.
    EXPECT_TRUE(store.ReportScore("a", 7));
    EXPECT_EQ(ScoreStore(dir / "gameservice.json").Leaderboard("a")->best, 7);
}

} // namespace

