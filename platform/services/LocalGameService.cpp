/*
 * Plays the part of an online game service with a local score file and delayed answers. Sign-in
 * and reports fix their scripted or configured result when called, then post a closure that does
 * the work and calls back once the latency has passed. The signed-in flag links them: sign-in
 * answers set it, and reports, screens and achievement loads depend on it.
 */
#include "platform/services/LocalGameService.h"

#include <cmath>

#include "platform/Log.h"
#include "platform/Preferences.h"

namespace platform {

LocalGameService::LocalGameService(GameServiceSettings settings, std::filesystem::path storeFile)
    : settings(std::move(settings)), storeFile(std::move(storeFile)) {}

// Opens the store on the first call and reuses it afterwards, so the preferences directory is
// asked for only then, and only when no file was given.
ScoreStore& LocalGameService::Store() {
    if (!store) store.emplace(storeFile.empty() ? Preferences::Directory() / "gameservice.json" : storeFile);
    return *store;
}

// A scripted result is taken at the call, not at the answer: with false then true queued, the
// first call fails and the second succeeds. The signed-in state changes only when the answer runs,
// and a failed answer also ends an earlier sign-in.
void LocalGameService::Authenticate(std::function<void(bool success)> callback) {
    bool success = settings.authSucceeds;
    if (!scriptedAuth.empty()) {
        success = scriptedAuth.front();
        scriptedAuth.pop_front();
    }
    // The queue belongs to this object: nothing here runs after it is gone.
    Answer([this, success, callback = std::move(callback)] {
        authenticated = success;
        if (!success) Log::Info("LocalGameService: sign-in failed");
        if (callback) callback(success);
    });
}

// Takes effect at once, without removing queued answers; a report that runs while signed out
// answers false.
void LocalGameService::SignOut() {
    authenticated = false;
    overlay = {};
}

// Score and achievement reports draw from the same queue in call order, and a report refused later
// for a missing id has still used up its entry.
bool LocalGameService::NextReportResult() {
    bool ok = settings.reportsSucceed;
    if (!scriptedReports.empty()) {
        ok = scriptedReports.front();
        scriptedReports.pop_front();
    }
    return ok;
}

void LocalGameService::ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback) {
    bool ok = NextReportResult();
    // The player is checked when the answer runs, so a report made while sign-in is pending can
    // still count if sign-in is answered first. A scripted failure reaches the callback as false
    // without touching the store.
    Answer([this, ok, score, leaderboardId, callback = std::move(callback)] {
        bool done = false;
        if (!authenticated) Log::Warning("LocalGameService: score report without a signed-in player");
        else if (leaderboardId.empty()) Log::Warning("LocalGameService: score report without a leaderboard id");
        else if (ok) done = Store().ReportScore(leaderboardId, score);
        if (callback) callback(done);
    });
}

void LocalGameService::ReportProgress(const std::string& achievementId, double percent, std::function<void(bool success)> callback) {
    bool ok = NextReportResult();
    // Follows the same path as ReportScore, but also refuses NaN and infinite percentages before
    // they reach the store.
    Answer([this, ok, percent, achievementId, callback = std::move(callback)] {
        bool done = false;
        if (!authenticated) Log::Warning("LocalGameService: achievement report without a signed-in player");
        else if (achievementId.empty()) Log::Warning("LocalGameService: achievement report without an id");
        else if (!std::isfinite(percent)) Log::Warning("LocalGameService: achievement progress is not a number");
        else if (ok) done = Store().ReportProgress(achievementId, percent);
        if (callback) callback(done);
    });
}

void LocalGameService::ShowLeaderboardUI() {
    if (!authenticated) {
        Log::Warning("LocalGameService: leaderboards need a signed-in player");
        return;
    }
    // The lines are a snapshot: scores reported while the overlay is open do not appear until it
    // is shown again.
    OverlayView v{Overlay::Leaderboard, "Leaderboards", {}};
    for (const auto& [id, b] : Store().Leaderboards()) v.lines.push_back(id + ": " + std::to_string(b.best));
    overlay = std::move(v);
    shown.push_back(Overlay::Leaderboard);
    Log::Info("LocalGameService: showing the leaderboards");
}

void LocalGameService::ShowAchievementsUI() {
    if (!authenticated) {
        Log::Warning("LocalGameService: achievements need a signed-in player");
        return;
    }
    OverlayView v{Overlay::Achievements, "Achievements", {}};
    for (const auto& a : Store().Achievements())
        v.lines.push_back(a.id + ": " + (a.completed ? std::string("unlocked") : Str(a.percentCompleted, "%")));
    overlay = std::move(v);
    shown.push_back(Overlay::Achievements);
    Log::Info("LocalGameService: showing the achievements");
}

void LocalGameService::LoadAchievements(std::function<void(const std::vector<Achievement>&)> callback) {
    // Reads the achievements when the answer runs, so reports answered before it are included.
    // Signed out, the callback gets an empty list; the list is a temporary, so a callback must
    // copy what it wants to keep.
    Answer([this, callback = std::move(callback)] {
        if (callback) callback(authenticated ? Store().Achievements() : std::vector<Achievement>{});
    });
}

} // namespace platform
