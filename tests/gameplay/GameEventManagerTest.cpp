/*
 * Checks the static event manager: who is called on a raise, in what order, and how its start-up
 * barrier and game state react. Listeners write a line to the shared gCalls log when they run; the
 * event tests compare the whole log, so missing, extra and misordered calls all fail, while the
 * state test reads the manager's fields. The manager's state belongs to no object and would carry
 * over between tests, so the fixture resets it on both sides and subscribes one listener to
 * MonoStarted and the all-started event.
 */
#include <gtest/gtest.h>

#include "gameplay/GameEventManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"

using namespace platform;

namespace {

std::vector<std::string> gCalls;

class Listener : public Component {
    NR_COMPONENT(Listener, Component)
public:
    void OnStart() { gCalls.push_back(gameObject().name + ".GameStart"); }
    void OnBoss() { gCalls.push_back(gameObject().name + ".BossDefeat"); }
    void OnStarted(GameObject* o) { gCalls.push_back("MonoStarted " + (o ? o->name : std::string("null"))); }
    void OnAll(GameObject*) { gCalls.push_back("AllStarted"); }
    // Subscribes another listener from inside a raise: it must wait for the next raise.
    void OnStartSubscribing() {
        gCalls.push_back("subscriber");
        GameEventManager::GameStart.Subscribe(GameEvent::Bind<&Listener::OnStart>(this));
    }
};
// Empty because the manager calls these methods through Bind, not through messages by name.
void Listener::Reflect(TypeBuilder<Listener>&) {}

void FreeAllStarted(GameObject*) { gCalls.push_back("free AllStarted"); }

class GameEventManagerTest : public ::testing::Test {
protected:
    GameEventManagerTest() {
        GameEventManager::ResetForTests();
        gCalls.clear();
        screen = engine.CreateObject("Screen");
        bar = engine.CreateObject("TopBar");
        listener = screen->AddComponent<Listener>();
        GameEventManager::MonoStarted.Subscribe(MonoStartedEvent::Bind<&Listener::OnStarted>(listener));
        GameEventManager::MonoAllObjectWaitingHadBeenStarted.Subscribe(MonoStartedEvent::Bind<&Listener::OnAll>(listener));
    }
    // The body runs before the members are destroyed, so the reset comes while the engine still
    // exists.
    ~GameEventManagerTest() override { GameEventManager::ResetForTests(); }
    Engine engine;
    GameObject* screen;
    GameObject* bar;
    Listener* listener;
};

TEST_F(GameEventManagerTest, BarrierWaitsForEveryRegistrationThenRaisesAllStartedOnEveryLaterReport) {
    EXPECT_FALSE(GameEventManager::monoStartedEventObjectsToWaitFor) << "absent until the first registration";
    GameEventManager::TriggerMonoStartedEvent(bar);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"MonoStarted TopBar"})) << "before any registration only MonoStarted";
    gCalls.clear();

    // The wait list will hold Screen, Screen, TopBar, and a report takes out one entry. After the
    // first two reports one Screen is left, so the third empties the list and raises the event.
    GameEventManager::AddMonoObjectStartedToWaitFor(screen);
    GameEventManager::AddMonoObjectStartedToWaitFor(screen); // twice: must report twice
    GameEventManager::AddMonoObjectStartedToWaitFor(bar);
    GameEventManager::TriggerMonoStartedEvent(screen);
    GameEventManager::TriggerMonoStartedEvent(bar);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"MonoStarted Screen", "MonoStarted TopBar"}));
    gCalls.clear();
    GameEventManager::TriggerMonoStartedEvent(screen);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"MonoStarted Screen", "AllStarted"}));
    gCalls.clear();
    GameEventManager::TriggerMonoStartedEvent(bar); // not in the (empty) list any more
    EXPECT_EQ(gCalls, (std::vector<std::string>{"MonoStarted TopBar", "AllStarted"}));
}

TEST_F(GameEventManagerTest, StateFollowsTheTriggersAndPauseLeavesIt) {
    EXPECT_EQ(GameEventManager::state, "GameStateGenerating");
    // The clock is set by hand so that the recorded start time can be compared exactly.
    Time::SetTime(12.5f);
    GameEventManager::TriggerGameStart();
    EXPECT_EQ(GameEventManager::state, "GameStatePlaying");
    EXPECT_EQ(GameEventManager::timeWhenGameActionStarted, 12.5f);
    // Pause and, further down, BossDefeat have no state of their own, so the last state stands.
    GameEventManager::TriggerGamePause();
    EXPECT_EQ(GameEventManager::state, "GameStatePlaying");
    GameEventManager::TriggerGameOverWin();
    EXPECT_EQ(GameEventManager::state, "GameStateGameOverWin");
    GameEventManager::TriggerBossDefeat();
    EXPECT_EQ(GameEventManager::state, "GameStateGameOverWin");
    GameEventManager::TriggerGameStart();
    EXPECT_EQ(GameEventManager::state, "GameStatePlaying");
    GameEventManager::TriggerGameOverLost();
    EXPECT_EQ(GameEventManager::state, "GameStateGameOverLost");
}

TEST_F(GameEventManagerTest, DuplicatesRemoveTheLastOccurrenceAndRaisesUseASnapshot) {
    auto start = GameEvent::Bind<&Listener::OnStart>(listener);
    GameEventManager::GameStart.Subscribe(start);
    GameEventManager::GameStart.Subscribe(start);
    // Two subscriptions less one leave a single entry, hence one call below.
    GameEventManager::GameStart.Unsubscribe(start);
    GameEventManager::GameStart.Unsubscribe(GameEvent::Bind<&Listener::OnBoss>(listener)); // not there: nothing
    GameEventManager::TriggerGameStart();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Screen.GameStart"}));

    gCalls.clear();
    GameEventManager::GameStart.Unsubscribe(start);
    GameEventManager::GameStart.Subscribe(GameEvent::Bind<&Listener::OnStartSubscribing>(listener));
    GameEventManager::TriggerGameStart();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"subscriber"})) << "added during a raise: from the next raise on";
    gCalls.clear();
    // The first raise added one OnStart, which runs now; the second one, added by this raise,
    // waits again, so the log holds one and not two.
    GameEventManager::TriggerGameStart();
    EXPECT_EQ(gCalls, (std::vector<std::string>{"subscriber", "Screen.GameStart"}));
}

TEST_F(GameEventManagerTest, RemoveAllDelegatesKeepsBossDefeatAndAllStarted) {
    GameEventManager::GameStart.Subscribe(GameEvent::Bind<&Listener::OnStart>(listener));
    GameEventManager::BossDefeat.Subscribe(GameEvent::Bind<&Listener::OnBoss>(listener));
    GameEventManager::dialogIsVisible = true;
    GameEventManager::AddMonoObjectStartedToWaitFor(screen);
    GameEventManager::RemoveAllDelegates();
    EXPECT_FALSE(GameEventManager::dialogIsVisible);
    GameEventManager::TriggerGameStart();
    GameEventManager::TriggerBossDefeat();
    // Screen was registered once before RemoveAllDelegates, so if the wait list survived, this one
    // report completes it.
    GameEventManager::TriggerMonoStartedEvent(screen);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"Screen.BossDefeat", "AllStarted"}))
        << "MonoStarted was cleared; the wait list and the all-started listener were kept";
}

TEST_F(GameEventManagerTest, AListenerLeftBehindByADestroyedSubscriberIsSafe) {
    // Subscribed after the bound listener, so it also shows that a raise carries on past a skipped
    // entry.
    GameEventManager::MonoAllObjectWaitingHadBeenStarted.Subscribe(MonoStartedEvent::Free<&FreeAllStarted>());
    GameEventManager::AddMonoObjectStartedToWaitFor(bar);
    engine.Destroy(screen);
    // Destroy takes effect in this step; until then the listener would still be alive.
    engine.Step(0.02f);
    GameEventManager::TriggerMonoStartedEvent(bar);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"free AllStarted"}))
        << "the bound listeners of the destroyed screen are skipped; the free one still runs";
}

} // namespace
