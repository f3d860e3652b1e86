/*
 * Carries the proxy's calls to the platform's GameService, which is looked up anew at each use.
 * SignIn allows one attempt at a time and turns the answer into the proxy's reactions. Screens and
 * reports are skipped unless the service says the player is signed in, and the outcome of a report
 * goes to the log only.
 */
#include "services/GooglePlayProxy.h"

#include <cmath>
#include <limits>

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/services/GameService.h"

using platform::GameService;
using platform::Log;
using platform::Ref;

void GooglePlayProxy::Reflect(platform::TypeBuilder<GooglePlayProxy>& b) {
    b.Field<&GooglePlayProxy::mAuthProgressMessage>();
}

// False as well when there is no service. Callers that got true therefore use GameService::Find()
// without a null check.
bool GooglePlayProxy::Authenticated() const {
    const GameService* service = GameService::Find();
    return service && service->IsAuthenticated();
}

int64_t GooglePlayProxy::ScoreToInt64(float score) {
    // Has to come first: every comparison with NaN is false, so it would slip past both limits
    // into the cast.
    if (std::isnan(score)) return 0;
    constexpr float kTwoTo63 = 9223372036854775808.0f; // exactly representable; the first float past INT64_MAX
    if (score >= kTwoTo63) return std::numeric_limits<int64_t>::max();
    // The lower limit itself fits in 64 bits and may be cast, hence < here but >= above, where
    // 2^63 is already one too many. In between, 12.9 gives 12 and -12.9 gives -12.
    if (score < -kTwoTo63) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(score);
}

void GooglePlayProxy::Start() { Log::Info("GooglePlayProxy::Start"); }

void GooglePlayProxy::SignIn() {
    Log::Info("GooglePlayProxy::SignIn Authenticated=", Authenticated(), " mAuthenticating=", mAuthenticating);
    if (Authenticated() || mAuthenticating) {
        Log::Warning("Ignoring repeated call to Authenticate().");
        return;
    }
    GameService* service = GameService::Find();
    if (!service) {
        Log::Warning("GooglePlayProxy::SignIn: no game service on this platform");
        // Answered within the call and before mAuthenticating is set, so a later SignIn is not
        // taken for a repeat.
        OnSignInFailed();
        return;
    }
    // Raised before the request, because the callback is what lowers it again.
    mAuthenticating = true;
    Ref<GooglePlayProxy> self(this);
    service->Authenticate([self](bool success) {
        GooglePlayProxy* p = self.Get();
        if (!p) return;
        // Lowered before the reactions, so a listener that they reach does not find an attempt
        // still running.
        p->mAuthenticating = false;
        if (success) p->OnSignInSucceeded();
        else p->OnSignInFailed();
    });
}

void GooglePlayProxy::OnSignInSucceeded() {
    Log::Info("GooglePlayProxy::OnSignInSucceeded");
    // The base method raises the event through which the manager learns of the sign-in.
    GameServicesProxy::OnSignInSucceeded();
}

void GooglePlayProxy::OnSignInFailed() { Log::Info("GooglePlayProxy::OnSignInFailed"); }

void GooglePlayProxy::OnSignedOut() { Log::Info("GooglePlayProxy::OnSignedOut"); }

void GooglePlayProxy::SignOut() { Log::Info("GooglePlayProxy::SignOut"); }

void GooglePlayProxy::ShowLeaderboard() {
    Log::Info("GooglePlayProxy::ShowLeaderboard");
    if (Authenticated()) GameService::Find()->ShowLeaderboardUI();
}

void GooglePlayProxy::ShowAchievement() {
    Log::Info("GooglePlayProxy::ShowAchievement");
    if (Authenticated()) GameService::Find()->ShowAchievementsUI();
}

void GooglePlayProxy::SubmitScore(float, int) {}

void GooglePlayProxy::SubmitScore(float score, const std::string& leaderboardId) {
    Log::Info("GooglePlayProxy::SubmitScore ", score, " ", leaderboardId);
    if (!Authenticated()) return;
    Log::Info("Reporting score ", score, " on leaderboard ", leaderboardId);
    GameService::Find()->ReportScore(ScoreToInt64(score), leaderboardId, [](bool success) {
        if (success) Log::Info("Reported score to leaderboard successfully");
        else Log::Info("Failed to report score");
    });
}

void GooglePlayProxy::UnlockAchievement(const std::string& achievementId) {
    if (!Authenticated()) return;
    // The id is captured by value, since the callback runs after the caller's string may be gone.
    GameService::Find()->ReportProgress(achievementId, 100.0, [achievementId](bool success) {
        if (success) Log::Info("Successfully reported achievement ", achievementId);
        else Log::Info("Failed to report achievement ", achievementId);
    });
}

void GooglePlayProxy::ProcessLoadedAchievements(const std::vector<platform::Achievement>& achievements) {
    Log::Info("GooglePlayProxy::ProcessLoadedAchievements");
    if (achievements.empty()) Log::Info("Error: no achievements found");
    else Log::Info("Got ", static_cast<int>(achievements.size()), " achievements");
}
