#pragma once
// The game-service console's ids the game reports to: the leaderboard of the best score and the five
// score achievements (thresholds 10, 20, 30, 50, 100). Read from <assets>/settings/gameservice.json
// ("leaderboardId", "achievementIds": [five texts]); empty by default. A bad value is logged and
// keeps its default.
#include <array>
#include <filesystem>
#include <string>

struct GameServicesIds {
    static constexpr std::array<int, 5> kScoreThresholds{10, 20, 30, 50, 100};

    std::string leaderboardId;
    std::array<std::string, 5> achievementIds;

    // A missing file gives the defaults without a log line.
    static GameServicesIds Load(const std::filesystem::path& file);
};
