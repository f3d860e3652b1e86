#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

#include "gameplay/GameEventManager.h"
#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/services/GameService.h"
#include "platform/services/LocalGameService.h"
#include "progress/LevelManager.h"
#include "services/GameServicesManager.h"
#include "services/GooglePlayProxy.h"

using namespace platform;

namespace {

constexpr float kFrame = 0.02f;

class GameServicesTest : public testing::Test {
protected:
    GameServicesTest() {
        GameEventManager::ResetForTests();
        dir = std::filesystem::temp_directory_path() /
              ("nr_gsm_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        GameServiceSettings s;
        s.latencySeconds = 0;
        service = std::make_shared<LocalGameService>(s);
        GameService::AddTo(engine, service);
        ids.leaderboardId = "board.best";
        ids.achievementIds = {"ach.10", "ach.20", "ach.30", "ach.50", "ach.100"};
    }
    ~GameServicesTest() override {
        GameEventManager::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    void Frames(int n) { engine.Run(n, kFrame); }

    struct Buttons {
        GameObject* login;
        GameObject* leaderboard;
        GameObject* achievement;
    };
    Buttons MakeButtons() {
        return {engine.CreateObject("LoginGameServiceButton"), engine.CreateObject("LeaderboardButton"),
                engine.CreateObject("AchievementButton")};
    }
    // A manager with its proxy on the same object, as a scene holds it.
    GameServicesManager* MakeManager() {
        GameObject* o = engine.CreateObject("GameServices");
        o->SetActive(false);
        auto* proxy = o->AddComponent<GooglePlayProxy>();
        auto* manager = o->AddComponent<GameServicesManager>();
        manager->SetProxy(proxy);
        o->SetActive(true);
        manager->SetIds(ids);
        return manager;
    }
    GameServicesManager* SignedInManager() {
        GameServicesManager* m = MakeManager();
        Frames(1);
        m->OnLoginButtonClicked();
        Frames(1);
        EXPECT_TRUE(m->IsSignedIn());
        return m;
    }

    Engine engine;
    std::filesystem::path dir;
    std::shared_ptr<LocalGameService> service;
    GameServicesIds ids;
};

TEST_F(GameServicesTest, SignInRoundTripShowsTheServiceButtons) {
    Buttons b = MakeButtons();
    GameServicesManager* m = MakeManager();
    Frames(1);
    for (GameObject* o : {b.login, b.leaderboard, b.achievement}) EXPECT_FALSE(o->activeSelf()) << o->name;
    EXPECT_EQ(GameServicesManager::GetInstance(), m);
    EXPECT_TRUE(m->IsAvailable());

    m->OnLoginButtonClicked();
    EXPECT_FALSE(m->IsSignedIn()); // the answer comes in a later frame
    Frames(1);
    EXPECT_TRUE(m->IsSignedIn());
    EXPECT_FALSE(b.login->activeSelf());
    EXPECT_TRUE(b.leaderboard->activeSelf());
    EXPECT_TRUE(b.achievement->activeSelf());

    m->OnLeaderboardButtonClicked();
    EXPECT_EQ(service->CurrentOverlay().kind, LocalGameService::Overlay::Leaderboard);
    service->CloseOverlay();
    m->OnAchievementButtonClicked();
    EXPECT_EQ(service->CurrentOverlay().kind, LocalGameService::Overlay::Achievements);

    // Signing out shows the sign-in button again and hides the other two.
    m->OnSignedOut();
    EXPECT_FALSE(m->IsSignedIn());
    EXPECT_TRUE(b.login->activeSelf());
    EXPECT_FALSE(b.leaderboard->activeSelf());
    EXPECT_FALSE(b.achievement->activeSelf());
}

TEST_F(GameServicesTest, TheLeaderboardButtonSignsInFirst) {
    GameServicesManager* m = MakeManager();
    Frames(1);
    m->OnLeaderboardButtonClicked();
    EXPECT_TRUE(service->ShownScreens().empty());
    Frames(1);
    EXPECT_TRUE(m->IsSignedIn());
    EXPECT_TRUE(service->ShownScreens().empty());
}

TEST_F(GameServicesTest, ARepeatedSignInIsRefusedWithOneLogLine) {
    GameServicesManager* m = MakeManager();
    Frames(1);
    LogCapture log;
    m->OnLoginButtonClicked();
    m->OnLoginButtonClicked();
    EXPECT_EQ(service->PendingCallbacks(), 1u);
    EXPECT_EQ(log.Count("Ignoring repeated call to Authenticate()."), 1);
    Frames(1);
    EXPECT_TRUE(m->IsSignedIn());
    m->OnLoginButtonClicked(); // signed in: the manager stops before the proxy
    EXPECT_EQ(log.Count("Ignoring repeated call to Authenticate()."), 1);
}

TEST_F(GameServicesTest, AFailedSignInLeavesTheButtonsHidden) {
    Buttons b = MakeButtons();
    service->ScriptAuth(false);
    GameServicesManager* m = MakeManager();
    Frames(1);
    LogCapture log;
    m->OnLoginButtonClicked();
    Frames(1);
    EXPECT_FALSE(m->IsSignedIn());
    EXPECT_TRUE(log.Has("GooglePlayProxy::OnSignInFailed"));
    EXPECT_FALSE(b.leaderboard->activeSelf());
    auto* proxy = static_cast<GooglePlayProxy*>(m->Proxy());
    EXPECT_FALSE(proxy->Authenticating()); // a new try is possible
}

TEST_F(GameServicesTest, ScoreAchievementsStopAtTheFirstThresholdNotReached) {
    GameServicesManager* m = SignedInManager();
    struct Case {
        int score;
        size_t unlocked;
    };
    for (Case c : {Case{9, 0}, Case{10, 1}, Case{29, 2}, Case{55, 4}, Case{100, 5}, Case{-3, 0}}) {
        SCOPED_TRACE(c.score);
        LogCapture log;
        m->SubmiAchievement(c.score);
        Frames(1);
        std::vector<std::string> reported;
        for (const LogLine& l : log.Lines())
            if (l.text.rfind("Successfully reported achievement ", 0) == 0) reported.push_back(l.text.substr(34));
        std::vector<std::string> expected(ids.achievementIds.begin(), ids.achievementIds.begin() + c.unlocked);
        EXPECT_EQ(reported, expected);
    }
}

TEST(GooglePlayProxyScore, TheConversionTruncatesAndClampsFirst) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max(), kMin = std::numeric_limits<int64_t>::min();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float in;
        int64_t out;
    };
    for (Case c : {Case{12.9f, 12}, Case{-12.9f, -12}, Case{0.0f, 0}, Case{std::nanf(""), 0}, Case{inf, kMax},
                   Case{-inf, kMin}, Case{1e30f, kMax}, Case{-1e30f, kMin}, Case{9.2233720368547758e18f, kMax},
                   Case{-9.2233720368547758e18f, kMin}, Case{4611686018427387904.0f, 4611686018427387904}}) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(GooglePlayProxy::ScoreToInt64(c.in), c.out);
    }
}

TEST_F(GameServicesTest, AScoreReachesTheLeaderboardTruncated) {
    GameServicesManager* m = SignedInManager();
    LogCapture log;
    m->Proxy()->SubmitScore(12.9f, "board.best");
    Frames(1);
    EXPECT_TRUE(log.Has("Reported score to leaderboard successfully"));
    auto board = service->Store().Leaderboard("board.best");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->best, 12);
    // The index form goes nowhere.
    m->SubmitScore(50);
    Frames(1);
    EXPECT_EQ(service->Store().Leaderboard("board.best")->best, 12);
}

TEST_F(GameServicesTest, ADuplicateLeavesTheLiveInstanceAndItsButtonsAlone) {
    Buttons first = MakeButtons();
    GameServicesManager* live = SignedInManager();
    ASSERT_TRUE(first.leaderboard->activeSelf());

    // A later scene brings its own buttons and manager.
    for (GameObject* o : {first.login, first.leaderboard, first.achievement}) o->name += "-first";
    Buttons second = MakeButtons();
    LogCapture log;
    MakeManager();
    Frames(1);
    EXPECT_TRUE(log.Has("GameServicesManager Destroying new instance"));
    EXPECT_EQ(GameServicesManager::GetInstance(), live);
    EXPECT_TRUE(first.leaderboard->activeSelf());
    EXPECT_TRUE(first.achievement->activeSelf());
    EXPECT_TRUE(second.leaderboard->activeSelf()); // the duplicate found them but changed nothing
    EXPECT_EQ(live->leaderboardButton.Get(), first.leaderboard);

    // The live instance still hears its proxy.
    EXPECT_EQ(live->Proxy()->OnSignedOutEvent.ListenerCount(), 1u);
    live->Proxy()->OnSignInSucceededEvent.Raise();
    EXPECT_EQ(live->Proxy()->OnSignInSucceededEvent.ListenerCount(), 1u);

    // Destroyed, it lets go of its proxy's events.
    GameServicesProxy* proxy = live->Proxy();
    engine.Destroy(live);
    Frames(1);
    EXPECT_EQ(GameServicesManager::GetInstance(), nullptr);
    EXPECT_EQ(proxy->OnSignInSucceededEvent.ListenerCount(), 0u);
}

TEST_F(GameServicesTest, TheBestScoreOfAFinishedLevelGoesToTheLeaderboardOnceStored) {
    SignedInManager();
    GameEventManager::TriggerGameOverWin();
    Frames(50); // the controller's end screens run before it stores the best
    EXPECT_FALSE(service->Store().Leaderboard("board.best").has_value());
    LevelManager::SaveIfHighScore(1, 340);
    Frames(3);
    auto board = service->Store().Leaderboard("board.best");
    ASSERT_TRUE(board.has_value());
    EXPECT_EQ(board->best, 340);
    EXPECT_EQ(service->Store().Achievements().size(), 5u);

    // A lost level that does not beat the best still sends the stored best once the wait is over.
    GameEventManager::TriggerGameOverLost();
    Frames(static_cast<int>(GameServicesManager::kBestScoreWaitSeconds / kFrame) + 5);
    EXPECT_EQ(service->Store().Leaderboard("board.best")->reports, 2);
}

TEST_F(GameServicesTest, TheLiveInstanceListensForLevelEndsAgainInEveryScene) {
    auto files = std::make_shared<MemoryAssetSource>();
    files->Add("scenes/GameScene.json", R"({"objects": [{"name": "Controller"}]})");
    engine.SetAssetSource(files);
    GameServicesManager* m = SignedInManager();
    const ObjectRef survivor(&m->gameObject());
    for (int level = 1; level <= 2; ++level) {
        SCOPED_TRACE(level);
        GameEventManager::RemoveAllDelegates(); // what a leaving game screen does
        engine.LoadScene("GameScene");
        Frames(2);
        ASSERT_TRUE(survivor);
        GameEventManager::TriggerGameOverLost();
        Frames(10);
        LevelManager::SaveIfHighScore(1, 100 * level);
        Frames(2);
        auto board = service->Store().Leaderboard("board.best");
        ASSERT_TRUE(board.has_value());
        EXPECT_EQ(board->best, 100 * level);
    }
    EXPECT_EQ(GameEventManager::GameOverLost.ListenerCount(), 1u);
}

} // namespace
