/*
 * Ties the service buttons and the level results to one proxy. Awake settles which instance lives,
 * loads the ids and subscribes, so the proxy has to be set before it for its events to be heard.
 * From then on the proxy's events drive the signed-in flag, which decides whether a click opens a
 * screen or signs in and whether a report is sent at all. A level end starts a sequence that waits
 * for the stored best score and then reports it.
 */
#include "services/GameServicesManager.h"

#include "gameplay/GameEventManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/Application.h"
#include "platform/services/Device.h"
#include "progress/LevelManager.h"

using platform::Engine;
using platform::GameObject;
using platform::Log;
using platform::ObjectRef;

// Set in Awake and cleared by OnDestroy or the destructor of the same component, whichever runs
// first.
platform::Ref<GameServicesManager> GameServicesManager::mInstance;

namespace {

std::string Describe(const ObjectRef& o) { return o ? o->name : std::string("null"); }

// A handle with no object is skipped, so a scene that lacks one of the buttons needs no check at
// the call sites.
void SetShown(const ObjectRef& o, bool on) {
    if (GameObject* obj = o.Get()) obj->SetActive(on);
}

// The best score of the whole game, where the level's controller keeps it.
constexpr int kBestScoreLevel = 1;

} // namespace

void GameServicesManager::Reflect(platform::TypeBuilder<GameServicesManager>& b) {
    b.Field<&GameServicesManager::loginGameServiceButton>()
        .Field<&GameServicesManager::leaderboardButton>()
        .Field<&GameServicesManager::achievementButton>()
        .Field<&GameServicesManager::gameServiceProxy>()
        .Message<&GameServicesManager::OnLoginButtonClicked>("OnLoginButtonClicked")
        .Message<&GameServicesManager::OnLeaderboardButtonClicked>("OnLeaderboardButtonClicked")
        .Message<&GameServicesManager::OnAchievementButtonClicked>("OnAchievementButtonClicked");
}

// The fields are listed by hand: one left out, such as the signed-in flag, takes its default in
// the copy. A new field that copies should carry needs a line here.
GameServicesManager::GameServicesManager(const GameServicesManager& other)
    : platform::Component(other),
      loginGameServiceButton(other.loginGameServiceButton),
      leaderboardButton(other.leaderboardButton),
      achievementButton(other.achievementButton),
      gameServiceProxy(other.gameServiceProxy),
      ids(other.ids) {}

GameServicesManager::~GameServicesManager() {
    // An engine torn down skips OnDestroy; a handle left behind could name a component of the next one.
    if (mInstance.Id() == Id()) mInstance = nullptr;
}

// Null until the first Awake and again once the live instance is gone, so callers have to check
// it.
GameServicesManager* GameServicesManager::GetInstance() { return mInstance.Get(); }

void GameServicesManager::Awake() {
    Engine& engine = Engine::Current();
    // The buttons are looked up by name, which replaces whatever the fields held before.
    loginGameServiceButton = engine.Find("LoginGameServiceButton");
    leaderboardButton = engine.Find("LeaderboardButton");
    achievementButton = engine.Find("AchievementButton");
    Log::Info("GameServicesManager::Awake");

    // The second test lets Awake run again on the live instance itself without destroying it.
    if (mInstance && mInstance.Get() != this) {
        // The live instance keeps its own buttons and state: a duplicate changes nothing of it.
        Log::Info("GameServicesManager Destroying new instance");
        // Returning before Subscribe leaves the duplicate's subscribed flag false, so its Update
        // and Unsubscribe do nothing.
        engine.Destroy(&gameObject());
        return;
    }
    Log::Info("GameServicesManager Assigning instance");
    Log::Info("GameServicesManager device model=", platform::Device::Model());
    if (gameServiceProxy) Log::Info("GameServicesManager gameServiceProxy=", GameServicesProxy::Describe(gameServiceProxy.Get()));
    else Log::Info("GameServicesManager no gameServiceProxy found");
    mInstance = this;
    // The object outlives scene loads, so this setup runs once and Update has to notice new scenes
    // by itself.
    engine.DontDestroyOnLoad(&gameObject());
    // This overwrites ids given earlier through SetIds; ids set in code have to come after Awake.
    ids = GameServicesIds::Load(platform::Application::SettingsPath("gameservice.json"));
    Subscribe();
}

void GameServicesManager::Subscribe() {
    // The flag keeps a second call from adding every listener twice.
    if (subscribed) return;
    subscribed = true;
    // Without a proxy only the level ends are listened to. A later SetProxy swaps the handle but
    // adds no listeners to the new proxy.
    if (GameServicesProxy* p = gameServiceProxy.Get()) {
        p->OnSignInSucceededEvent.Add(ServiceEvent::Listener::Bind<&GameServicesManager::OnSignInSucceeded>(this));
        p->OnSignInFailedEvent.Add(ServiceEvent::Listener::Bind<&GameServicesManager::OnSignInFailed>(this));
        p->OnSignedOutEvent.Add(ServiceEvent::Listener::Bind<&GameServicesManager::OnSignedOut>(this));
        p->OnScoreSubmittedEvent.Add(ServiceEvent::Listener::Bind<&GameServicesManager::OnScoreSubmitted>(this));
    }
    SubscribeToLevelEnds();
}

void GameServicesManager::SubscribeToLevelEnds() {
    // The scene name and the clock are noted together with the subscription, as the starting point
    // for Update's comparison.
    sceneSeen = Engine::Current().CurrentSceneName();
    sinceLoadSeen = platform::Time::timeSinceLevelLoad();
    GameEventManager::GameOverWin.Subscribe(GameEvent::Bind<&GameServicesManager::OnLevelFinished>(this));
    GameEventManager::GameOverLost.Subscribe(GameEvent::Bind<&GameServicesManager::OnLevelFinished>(this));
}

// The delegates are bound anew here, so method and object have to mirror those in
// SubscribeToLevelEnds for the removal to find them.
void GameServicesManager::UnsubscribeFromLevelEnds() {
    GameEventManager::GameOverWin.Unsubscribe(GameEvent::Bind<&GameServicesManager::OnLevelFinished>(this));
    GameEventManager::GameOverLost.Unsubscribe(GameEvent::Bind<&GameServicesManager::OnLevelFinished>(this));
}

void GameServicesManager::Update() {
    if (!subscribed) return;
    // A game screen clears the hub's listeners when its scene goes: listen again in each new scene.
    const float since = platform::Time::timeSinceLevelLoad();
    // Two signs of a load are needed. Reloading the same scene keeps the name but turns the clock
    // back, say from 42.0 to 0.02. A different scene may first be seen at 0.8 after one left at
    // 0.5, where only the name tells.
    const bool loaded = since < sinceLoadSeen || Engine::Current().CurrentSceneName() != sceneSeen;
    // Stored before the early return, so that each frame is compared with the one before it and
    // not with the last load.
    sinceLoadSeen = since;
    if (!loaded) return;
    Log::Info("GameServicesManager scene loaded: ", Engine::Current().CurrentSceneName());
    // Removing first keeps one listener per event even when the old scene did not clear them.
    UnsubscribeFromLevelEnds();
    SubscribeToLevelEnds();
}

// Mirrors Subscribe line by line: a listener added there needs its removal here. When nothing was
// subscribed, as in a duplicate, it leaves the proxy and the hub untouched.
void GameServicesManager::Unsubscribe() {
    if (!subscribed) return;
    subscribed = false;
    if (GameServicesProxy* p = gameServiceProxy.Get()) {
        p->OnSignInSucceededEvent.Remove(ServiceEvent::Listener::Bind<&GameServicesManager::OnSignInSucceeded>(this));
        p->OnSignInFailedEvent.Remove(ServiceEvent::Listener::Bind<&GameServicesManager::OnSignInFailed>(this));
        p->OnSignedOutEvent.Remove(ServiceEvent::Listener::Bind<&GameServicesManager::OnSignedOut>(this));
        p->OnScoreSubmittedEvent.Remove(ServiceEvent::Listener::Bind<&GameServicesManager::OnScoreSubmitted>(this));
    }
    UnsubscribeFromLevelEnds();
}

void GameServicesManager::HideButtons() {
    SetShown(loginGameServiceButton, false);
    SetShown(achievementButton, false);
    SetShown(leaderboardButton, false);
}

void GameServicesManager::OnEnable() {
    // Its Awake may have found the very buttons the live instance is using, and hiding them here
    // would take them off the screen.
    if (IsDestroyed()) return; // a duplicate on its way out
    Log::Info("GameServicesManager::OnEnable");
    HideButtons();
}

void GameServicesManager::Start() {
    GameServicesProxy* p = gameServiceProxy.Get();
    Log::Info("GameServicesManager::Start: gameServiceProxy=", GameServicesProxy::Describe(p));
    // The proxy's answer is only logged. The flag isSignedInToGameService changes in
    // OnSignInSucceeded and OnSignedOut, not here.
    if (p && p->IsSignedIn()) Log::Info("GameServicesManager::Start: gameServiceProxy.IsSignedIn()=", p->IsSignedIn());
    SetShown(leaderboardButton, false);
    SetShown(achievementButton, false);
    SetShown(loginGameServiceButton, false);
}

void GameServicesManager::OnDisable() { Log::Info("GameServicesManager::OnDisable"); }

void GameServicesManager::OnDestroy() {
    Log::Info("GameServicesManager::OnDestroy");
    Unsubscribe();
    // Comparing ids lets a duplicate go without clearing the handle of the live instance.
    if (mInstance.Id() == Id()) mInstance = nullptr;
}

void GameServicesManager::OnLoginButtonClicked() {
    Log::Info("GameServiceManager::OnLoginButtonClicked gameServiceProxy=", GameServicesProxy::Describe(gameServiceProxy.Get()),
              " isSignedInToGameService=", isSignedInToGameService);
    if (isSignedInToGameService) return;
    loginGameServiceButtonWasClicked = true;
    // Hidden before the request goes out, so it cannot be clicked again while the answer is
    // pending. OnSignedOut shows it again.
    SetShown(loginGameServiceButton, false);
    if (GameServicesProxy* p = gameServiceProxy.Get()) p->SignIn();
}

void GameServicesManager::OnLeaderboardButtonClicked() {
    GameServicesProxy* p = gameServiceProxy.Get();
    Log::Info("GameServiceManager::OnLeaderboardButtonClicked gameServiceProxy=", GameServicesProxy::Describe(p),
              " isSignedInToGameService=", isSignedInToGameService);
    if (!p) return;
    // A click while signed out only starts the sign-in; the leaderboard is not opened from here
    // once that succeeds, so it takes another click.
    if (isSignedInToGameService) p->ShowLeaderboard();
    else p->SignIn();
}

void GameServicesManager::OnAchievementButtonClicked() {
    GameServicesProxy* p = gameServiceProxy.Get();
    Log::Info("GameServiceManager::OnAchievementButtonClicked gameServiceProxy=", GameServicesProxy::Describe(p),
              " isSignedInToGameService=", isSignedInToGameService);
    if (!p) return;
    if (isSignedInToGameService) p->ShowAchievement();
    else p->SignIn();
}

void GameServicesManager::SubmitScore(int score) {
    Log::Info("GameServicesManager SubmitScore isSignedInToGameService=", isSignedInToGameService);
    GameServicesProxy* p = gameServiceProxy.Get();
    if (!p || !isSignedInToGameService) return;
    Log::Info("GameServicesManager::SubmitScore of ", score);
    // Picks the proxy's overload by leaderboard index, here 0; the report at a level's end uses
    // the overload by id instead. Scores travel as float, which holds whole numbers exactly up to
    // 16777216.
    p->SubmitScore(static_cast<float>(score), 0);
}

void GameServicesManager::SubmitScore(int score, const std::string& leaderboardId) {
    GameServicesProxy* p = gameServiceProxy.Get();
    Log::Info("GameServicesManager SubmitScore gameServiceProxy=", GameServicesProxy::Describe(p),
              " isSignedInToGameService=", isSignedInToGameService);
    if (!p) return;
    Log::Info("SubmitScore ", score, " to ", leaderboardId);
    if (isSignedInToGameService) p->SubmitScore(static_cast<float>(score), leaderboardId);
}

void GameServicesManager::UnlockAchievement(const std::string& achievementId) {
    GameServicesProxy* p = gameServiceProxy.Get();
    if (p && isSignedInToGameService) p->UnlockAchievement(achievementId);
}

// Nothing remembers what was unlocked before, so each report sends all the reached achievements
// again.
void GameServicesManager::SubmiAchievement(int score) {
    if (!gameServiceProxy || !isSignedInToGameService) return;
    const auto& thresholds = GameServicesIds::kScoreThresholds;
    for (size_t i = 0; i < thresholds.size(); ++i) {
        // Stopping here relies on ascending thresholds, and ids.achievementIds has to keep the
        // same order. A score of 35 passes 10, 20 and 30, unlocks the ids at 0, 1 and 2, and stops
        // at 50.
        if (score < thresholds[i]) break;
        UnlockAchievement(ids.achievementIds[i]);
    }
}

void GameServicesManager::OnSignInSucceeded() {
    Log::Info("GameServicesManager::OnSignInSucceeded leaderboardButton=", Describe(leaderboardButton));
    // Set before the event is raised, so a listener that asks IsSignedIn or submits a score at
    // once finds the player signed in.
    isSignedInToGameService = true;
    Log::Info("deactivating loginGameServiceButton");
    SetShown(loginGameServiceButton, false);
    SetShown(achievementButton, true);
    Log::Info("activating leaderboardButton");
    SetShown(leaderboardButton, true);
    OnSignInSucceededEvent.Raise();
}

void GameServicesManager::OnSignInFailed() { Log::Info("GameServicesManager::OnSignInFailed"); }

void GameServicesManager::OnSignedOut() {
    Log::Info("GameServicesManager::OnSignedOut");
    // Cleared first, so that listeners of OnSignedOutEvent already see the signed-out state and
    // their reports are dropped.
    isSignedInToGameService = false;
    SetShown(loginGameServiceButton, true);
    SetShown(achievementButton, false);
    SetShown(leaderboardButton, false);
    OnSignedOutEvent.Raise();
}

// Passes the proxy's event on, so that listeners of the manager need not know the proxy.
void GameServicesManager::OnScoreSubmitted() { OnScoreSubmittedEvent.Raise(); }

void GameServicesManager::OnAchievementUpdated() { OnAchievementUpdatedEvent.Raise(); }

void GameServicesManager::OnLevelFinished() {
    if (bestScorePending) return; // one level ends once; a second event of it changes nothing
    bestScorePending = true;
    // The wait is spread over later frames; the flag set above is cleared only when that wait is
    // over.
    StartSequence(SubmitBestScoreWhenStored());
}

platform::Sequence GameServicesManager::SubmitBestScoreWhenStored() {
    // The controller stores the best score after its end screens, some seconds after the event.
    const int before = LevelManager::GetBestScore(kBestScoreLevel);
    // With a best of 40, a stored 55 ends the wait as soon as it appears. A run that leaves 40 in
    // place gives no change to see, so the wait lasts the full 10 seconds and 40 is sent again.
    const double until = platform::Time::realtimeSinceStartup() + kBestScoreWaitSeconds;
    co_await platform::WaitUntil([before, until] {
        return LevelManager::GetBestScore(kBestScoreLevel) != before || platform::Time::realtimeSinceStartup() >= until;
    });
    // Cleared before the early return below; otherwise a best score of 0 would block the reports
    // of all later levels.
    bestScorePending = false;
    const int best = LevelManager::GetBestScore(kBestScoreLevel);
    Log::Info("GameServicesManager best score of the finished level=", best);
    if (best <= 0) co_return;
    // Both calls check the proxy and the sign-in again, so a player who signed out during the wait
    // has nothing sent.
    SubmitScore(best, ids.leaderboardId);
    SubmiAchievement(best);
}
