#pragma once
// The platform's game service (sign-in, leaderboards, achievements) as the game uses it, so a phone
// build can put the real service behind it; the desktop has LocalGameService. Current() is the
// installed service of the current engine (a LocalGameService unless something else was installed).
// Every callback runs exactly once, on the main thread, in a later frame than its call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Achievement {
    std::string id;
    double percentCompleted = 0; // 0..100
    bool completed = false;
};

class GameService {
public:
    virtual ~GameService() = default;

    virtual void Authenticate(std::function<void(bool success)> callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    // Empty while not signed in.
    virtual std::string LocalUserName() const = 0;
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool success)> callback) = 0;
    // percent 0..100; progress never goes back.
    virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool success)> callback) = 0;
    virtual void ShowLeaderboardUI() = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void LoadAchievements(std::function<void(const std::vector<Achievement>&)> callback) = 0;

    static GameService& Current();
    // Null goes back to a fresh default service at the next Current().
    static void Install(std::shared_ptr<GameService> service);
};

} // namespace platform
