#pragma once
// The platform's game service (sign-in, leaderboards, achievements) as the game uses it, so a phone
// build can put the real service behind it; the desktop has LocalGameService. The service belongs to
// the engine, added where the engine is built (AddEngineServices adds a LocalGameService with the
// settings of <assets>/settings/gameservice.json unless the builder gives its own), and dies with it.
// Every callback runs exactly once, on the main thread, in a later frame than its call.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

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

    // The current engine's service; asserts when the engine was built without one.
    static GameService& Current();
    // Null when there is no engine or it has no game service (the backend's overlays draw nothing then).
    static GameService* Find();
    // Gives the engine its game service, once, where the engine is built.
    static GameService& AddTo(Engine& engine, std::shared_ptr<GameService> service);
};

} // namespace platform
