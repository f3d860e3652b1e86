#pragma once
// The one scene-surviving entry point of the game's service buttons: sign-in, the leaderboard and
// achievement screens, score and achievement reports, and the three buttons it shows or hides as the
// sign-in state changes. The live instance listens to its proxy's events from its creation on, and to
// the level's game-over events (again after every scene load, since a leaving game screen clears
// them): once the finished level's best score is stored, it goes to the leaderboard and the score
// achievements. A duplicate brought by a later scene destroys itself and
// leaves the live instance alone. Main thread only.
#include <string>

#include "platform/Component.h"
#include "platform/Sequence.h"
#include "services/GameServicesIds.h"
#include "services/GameServicesProxy.h"
#include "services/ServiceEvent.h"

class GameServicesManager : public platform::Component {
    NR_COMPONENT(GameServicesManager, platform::Component)
public:
    // How long, in real seconds, a finished level may take to store its best score before it is sent anyway.
    static constexpr float kBestScoreWaitSeconds = 10;

    platform::ObjectRef loginGameServiceButton;
    platform::ObjectRef leaderboardButton;
    platform::ObjectRef achievementButton;
    ServiceEvent OnSignInSucceededEvent;
    ServiceEvent OnSignInFailedEvent;
    ServiceEvent OnSignedOutEvent;
    ServiceEvent OnScoreSubmittedEvent;
    ServiceEvent OnAchievementUpdatedEvent;

    GameServicesManager() = default;
    // A copy starts with no listeners, not subscribed, and not the live instance.
    GameServicesManager(const GameServicesManager& other);
    ~GameServicesManager() override;

    static GameServicesManager* GetInstance();
    bool IsSignedIn() const { return isSignedInToGameService; }
    bool IsAvailable() const { return static_cast<bool>(gameServiceProxy); }
    GameServicesProxy* Proxy() const { return gameServiceProxy.Get(); }
    void SetProxy(GameServicesProxy* proxy) { gameServiceProxy = proxy; }
    const GameServicesIds& Ids() const { return ids; }
    void SetIds(GameServicesIds value) { ids = std::move(value); }

    void OnLoginButtonClicked();
    void OnLeaderboardButtonClicked();
    void OnAchievementButtonClicked();
    void SubmitScore(int score);
    void SubmitScore(int score, const std::string& leaderboardId);
    void UnlockAchievement(const std::string& achievementId);
    // Unlocks each score achievement whose threshold the score reaches, stopping at the first it does not.
    void SubmiAchievement(int score);

    void OnSignInSucceeded();
    void OnSignInFailed();
    void OnSignedOut();
    void OnScoreSubmitted();
    void OnAchievementUpdated();
    void OnGamesLoaded() {}
    void OnLeaderboardScoresLoaded() {}
    void OnLeaderboardMetadataLoaded() {}
    void OnAchievementsLoaded() {}
    // A level ended (won or lost): its best score goes out once it is stored.
    void OnLevelFinished();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static platform::Ref<GameServicesManager> mInstance;

    void Subscribe();
    void Unsubscribe();
    void SubscribeToLevelEnds();
    void UnsubscribeFromLevelEnds();
    void HideButtons();
    platform::Sequence SubmitBestScoreWhenStored();

    bool loginGameServiceButtonWasClicked = false;
    platform::Ref<GameServicesProxy> gameServiceProxy;
    bool isSignedInToGameService = false;
    bool subscribed = false;
    bool bestScorePending = false;
    std::string sceneSeen;       // the scene whose game-over events it listens to
    float sinceLoadSeen = 0;
    GameServicesIds ids;
};
