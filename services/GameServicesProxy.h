#pragma once
// The neutral face of a game service: no service behind it, so it signs nobody in and reports
// nothing, and only its reactions (log and raise) do anything. A platform's proxy overrides it.
#include <string>

#include "platform/Component.h"
#include "services/ServiceEvent.h"

class GameServicesProxy : public platform::Component {
    NR_COMPONENT(GameServicesProxy, platform::Component)
public:
    ServiceEvent OnSignInSucceededEvent;
    ServiceEvent OnSignInFailedEvent;
    ServiceEvent OnSignedOutEvent;
    ServiceEvent OnScoreSubmittedEvent;

    GameServicesProxy() = default;
    // A copy (Instantiate) starts with no listeners of its own.
    GameServicesProxy(const GameServicesProxy& other) : platform::Component(other) {}

    virtual void SignIn() {}
    virtual void SignOut() {}
    virtual void ShowLeaderboard() {}
    virtual void ShowAchievement() {}
    virtual void OnSignInSucceeded();
    virtual void OnSignInFailed();
    virtual void OnSignedOut();
    virtual void OnScoreSubmitted();
    virtual bool IsSignedIn() const { return false; }
    virtual void SubmitScore(float /*score*/, int /*leaderboardIndex*/) {}
    virtual void SubmitScore(float /*score*/, const std::string& /*leaderboardName*/) {}
    virtual void UnlockAchievement(int /*achievementIndex*/) {}
    virtual void UnlockAchievement(const std::string& /*achievementId*/) {}

    // "<object name> (<type>)" for the log, "null" for none.
    static std::string Describe(const GameServicesProxy* proxy);
};
