#pragma once
// The global event hub of a level: nine events, the game-state string, a few shared flags and the
// start-up barrier. A static class; its state lives for the whole run and survives scene loads.
// Main thread only. Listeners subscribed by a component are bound to it by handle, so a listener
// left behind by a destroyed subscriber is skipped instead of reaching freed memory.
#include <optional>
#include <string>
#include <vector>

#include "platform/Delegate.h"
#include "platform/GameObject.h"

// A listener that takes nothing.
using GameEvent = platform::Delegate<>;
// A listener that takes one scene object (none for the all-started event).
using MonoStartedEvent = platform::Delegate<platform::GameObject*>;

class GameEventManager {
public:
    // An event's public face: subscribe and unsubscribe only; the hub raises it.
    template <class L> class EventSource {
    public:
        void Subscribe(const L& listener) { list.Add(listener); }
        void Unsubscribe(const L& listener) { list.Remove(listener); }
        size_t ListenerCount() const { return list.Count(); }

    private:
        friend class GameEventManager;
        template <class> struct ListOf;
        template <class... A> struct ListOf<platform::Delegate<A...>> {
            using type = platform::DelegateList<A...>;
        };
        typename ListOf<L>::type list;
    };

    static EventSource<GameEvent> GameStart;
    static EventSource<GameEvent> GameOverLost;
    static EventSource<GameEvent> BossDefeat;
    static EventSource<GameEvent> GameOverWin;
    static EventSource<GameEvent> GameInitialize;
    static EventSource<GameEvent> GamePause;
    static EventSource<GameEvent> GameUnpause;
    static EventSource<MonoStartedEvent> MonoStarted;
    static EventSource<MonoStartedEvent> MonoAllObjectWaitingHadBeenStarted;

    static const std::string GameStateGenerating;
    static const std::string GameStatePlaying;
    static const std::string GameStatePaused;
    static const std::string GameStateGameOverLost;
    static const std::string GameStateSolving;
    static const std::string GameStateGameOverWin;

    static bool dialogIsVisible;
    static float timeSinceLastClick;         // game clock
    static float timeWhenGameActionStarted;  // game clock
    static std::string state;
    // Absent (null) until the first registration; entries are handles, compared by identity.
    static std::optional<std::vector<platform::ObjectRef>> monoStartedEventObjectsToWaitFor;

    static void TriggerGameStart();
    static void TriggerGameOverLost();
    static void TriggerGameOverWin();
    static void TriggerBossDefeat();
    static void TriggerGamePause();
    static void TriggerGameUnpause();
    static void TriggerGameInitialize();
    static void AddMonoObjectStartedToWaitFor(platform::GameObject* obj);
    static void TriggerMonoStartedEvent(platform::GameObject* obj);
    static void RemoveAllDelegates();
    static void ListDelegates();

    // Back to the start-of-process state (tests).
    static void ResetForTests();
};
