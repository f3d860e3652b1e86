#pragma once
// The desktop's game service: one local player, scores and achievements kept in a ScoreStore file
// next to the preferences (Preferences::Directory()/gameservice.json unless given, taken on first use,
// so the service may be made before the engine's preferences are). Sign-in and
// reports answer after settings.latencySeconds in a later frame, succeeding as the settings or the
// scripted results say; reports need a signed-in player. The leaderboard and achievements screens
// are overlays the backend draws from CurrentOverlay() (headless: recorded in ShownScreens()).
// Main thread only.
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FrameQueue.h"
#include "platform/services/GameService.h"
#include "platform/services/GameServiceSettings.h"
#include "platform/services/ScoreStore.h"

namespace platform {

class LocalGameService : public GameService {
public:
    enum class Overlay { None, Leaderboard, Achievements };
    struct OverlayView {
        Overlay kind = Overlay::None;
        std::string title;
        std::vector<std::string> lines; // "<id>: <value>", by id
    };

    explicit LocalGameService(GameServiceSettings settings = {}, std::filesystem::path storeFile = {});

    void Authenticate(std::function<void(bool success)> callback) override;
    bool IsAuthenticated() const override { return authenticated; }
    std::string LocalUserName() const override { return authenticated ? settings.userName : std::string(); }
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback) override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool success)> callback) override;
    void ShowLeaderboardUI() override;
    void ShowAchievementsUI() override;
    void LoadAchievements(std::function<void(const std::vector<Achievement>&)> callback) override;

    void SignOut();
    void SetSettings(GameServiceSettings s) { settings = std::move(s); }
    const GameServiceSettings& Settings() const { return settings; }
    // The next sign-in (or report) answers so, instead of the settings; queued in order.
    void ScriptAuth(bool success) { scriptedAuth.push_back(success); }
    void ScriptReport(bool success) { scriptedReports.push_back(success); }

    OverlayView CurrentOverlay() const { return overlay; }
    void CloseOverlay() { overlay = {}; }
    const std::vector<Overlay>& ShownScreens() const { return shown; }
    ScoreStore& Store();
    size_t PendingCallbacks() const { return queue.Pending(); }

private:
    bool NextReportResult();
    void Answer(std::function<void()> fn) { queue.Post(std::move(fn), settings.latencySeconds); }

    GameServiceSettings settings;
    std::filesystem::path storeFile;
    std::optional<ScoreStore> store;
    FrameQueue queue;
    bool authenticated = false;
    std::deque<bool> scriptedAuth;
    std::deque<bool> scriptedReports;
    OverlayView overlay;
    std::vector<Overlay> shown;
};

} // namespace platform
