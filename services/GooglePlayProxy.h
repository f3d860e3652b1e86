#pragma once
// The game service of the platform (Google Play game services on a phone, the local stand-in on the
// desktop) behind the proxy: sign-in, score and achievement reports, the service's own screens.
// Results come back in a later frame on the main thread; they reach this proxy by handle, so a proxy
// destroyed meanwhile is skipped.
#include <cstdint>
#include <string>
#include <vector>

#include "services/GameServicesProxy.h"

namespace platform {
struct Achievement;
}

class GooglePlayProxy : public GameServicesProxy {
    NR_COMPONENT(GooglePlayProxy, GameServicesProxy)
public:
    bool Authenticating() const { return mAuthenticating; }
    // The service's local player is signed in.
    bool Authenticated() const;
    const std::string& AuthProgressMessage() const { return mAuthProgressMessage; }

    void Start() override;
    void OnDestroy() override {}
    void SignIn() override;
    void SignOut() override;
    void ShowAchievement() override;
    void ShowLeaderboard() override;
    bool IsSignedIn() const override { return Authenticated(); }
    void OnSignInSucceeded() override;
    void OnSignInFailed() override;
    void OnSignedOut() override;
    void SubmitScore(float score, int leaderboardIndex) override;
    void SubmitScore(float score, const std::string& leaderboardId) override;
    void UnlockAchievement(const std::string& achievementId) override;
    using GameServicesProxy::UnlockAchievement;
    void ProcessLoadedAchievements(const std::vector<platform::Achievement>& achievements);

    // The score as the service takes it: truncated toward zero, NaN as 0, beyond the 64-bit range
    // pinned to its ends (a plain conversion of those is undefined).
    static int64_t ScoreToInt64(float score);

private:
    bool mAuthenticating = false;
    std::string mAuthProgressMessage = "Signing in";
};
