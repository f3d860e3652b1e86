/*
 * Holds the level's shared state and raises its events. Start, win and loss store the new state
 * and then call their listeners; pause, unpause, boss defeat and initialize raise their event and
 * leave the state string alone. Objects that must finish starting are put on a waiting list, and
 * their reports through TriggerMonoStartedEvent empty it.
 */
#include "gameplay/GameEventManager.h"

#include "platform/Log.h"
#include "platform/Time.h"

using platform::GameObject;
using platform::Log;

GameEventManager::EventSource<GameEvent> GameEventManager::GameStart;
GameEventManager::EventSource<GameEvent> GameEventManager::GameOverLost;
GameEventManager::EventSource<GameEvent> GameEventManager::BossDefeat;
GameEventManager::EventSource<GameEvent> GameEventManager::GameOverWin;
GameEventManager::EventSource<GameEvent> GameEventManager::GameInitialize;
GameEventManager::EventSource<GameEvent> GameEventManager::GamePause;
GameEventManager::EventSource<GameEvent> GameEventManager::GameUnpause;
GameEventManager::EventSource<MonoStartedEvent> GameEventManager::MonoStarted;
GameEventManager::EventSource<MonoStartedEvent> GameEventManager::MonoAllObjectWaitingHadBeenStarted;

const std::string GameEventManager::GameStateGenerating = "GameStateGenerating";
const std::string GameEventManager::GameStatePlaying = "GameStatePlaying";
const std::string GameEventManager::GameStatePaused = "GameStatePaused";
const std::string GameEventManager::GameStateGameOverLost = "GameStateGameOverLost";
const std::string GameEventManager::GameStateSolving = "GameStateSolving";
const std::string GameEventManager::GameStateGameOverWin = "GameStateGameOverWin";

bool GameEventManager::dialogIsVisible = false;
float GameEventManager::timeSinceLastClick = 0;
float GameEventManager::timeWhenGameActionStarted = 0;
// Copied from GameStateGenerating, which must stay defined above it: such statics in one source
// file are built in order of definition.
std::string GameEventManager::state = GameEventManager::GameStateGenerating;
std::optional<std::vector<platform::ObjectRef>> GameEventManager::monoStartedEventObjectsToWaitFor;

void GameEventManager::TriggerGameStart() {
    // State and start time are set before the raise, so listeners read the new values.
    state = GameStatePlaying;
    timeWhenGameActionStarted = platform::Time::time();
    GameStart.list.Raise();
}

void GameEventManager::TriggerGameOverLost() {
    state = GameStateGameOverLost;
    GameOverLost.list.Raise();
}

void GameEventManager::TriggerGameOverWin() {
    state = GameStateGameOverWin;
    GameOverWin.list.Raise();
}

void GameEventManager::TriggerBossDefeat() { BossDefeat.list.Raise(); }
void GameEventManager::TriggerGamePause() { GamePause.list.Raise(); }
void GameEventManager::TriggerGameUnpause() { GameUnpause.list.Raise(); }
void GameEventManager::TriggerGameInitialize() { GameInitialize.list.Raise(); }

void GameEventManager::AddMonoObjectStartedToWaitFor(GameObject* obj) {
    // Creating the list arms the barrier. An object added twice takes two entries and must report
    // twice.
    if (!monoStartedEventObjectsToWaitFor) monoStartedEventObjectsToWaitFor.emplace();
    monoStartedEventObjectsToWaitFor->emplace_back(obj);
}

void GameEventManager::TriggerMonoStartedEvent(GameObject* obj) {
    MonoStarted.list.Raise(obj);
    // The list is looked at after MonoStarted is raised, so objects added by its listeners are
    // waited for too.
    if (!monoStartedEventObjectsToWaitFor) return;
    auto& waiting = *monoStartedEventObjectsToWaitFor;
    platform::ObjectRef reported(obj);
    for (auto it = waiting.begin(); it != waiting.end(); ++it) {
        if (*it == reported) {
            waiting.erase(it);
            // One report removes one entry, and the erase has invalidated the iterator, so the
            // loop must end here.
            break;
        }
    }
    // With A and B waiting, A's report leaves one entry and B's leaves none, which raises this
    // event. The emptied list stays present, so a later report raises it again.
    if (waiting.empty()) MonoAllObjectWaitingHadBeenStarted.list.Raise(nullptr);
}

// Leaves the BossDefeat and all-started listeners, the state string and the waiting list as they
// are; ResetForTests clears those as well.
void GameEventManager::RemoveAllDelegates() {
    GameUnpause.list.Clear();
    GamePause.list.Clear();
    GameInitialize.list.Clear();
    GameOverWin.list.Clear();
    GameOverLost.list.Clear();
    GameStart.list.Clear();
    MonoStarted.list.Clear();
    dialogIsVisible = false;
}

void GameEventManager::ListDelegates() {
    const auto& listeners = GameInitialize.list.Listeners();
    Log::Info("GameEventManager::ListDelegates GameInitialize listeners=", static_cast<int>(listeners.size()));
    for (size_t i = 0; i < listeners.size(); ++i) Log::Info("  listener ", static_cast<int>(i));
}

void GameEventManager::ResetForTests() {
    RemoveAllDelegates();
    BossDefeat.list.Clear();
    MonoAllObjectWaitingHadBeenStarted.list.Clear();
    timeSinceLastClick = 0;
    timeWhenGameActionStarted = 0;
    state = GameStateGenerating;
    monoStartedEventObjectsToWaitFor.reset();
}
