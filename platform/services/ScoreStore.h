#pragma once
// The desktop game service's record of one player: the best and last score of each leaderboard and
// the progress of each achievement, in one JSON file (next to the preferences). Ids are only ever
// JSON keys, never part of a path. Loaded on first use; each change is saved at once through a
// DurableFile (temp file, flush, rename, the previous file kept as <file>.bak). A file that does not
// parse is logged and set aside under a name of its own and the backup, else an empty record, is used;
// values of the wrong type are dropped. A file that cannot be read now is left alone and reports fail
// until it can be read.
// Main thread only.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/DurableFile.h"
#include "platform/services/GameService.h"

namespace platform {

class ScoreStore {
public:
    struct Board {
        int64_t best = 0;
        int64_t last = 0;
        int64_t reports = 0;
    };

    explicit ScoreStore(std::filesystem::path file);

    // Keeps the higher of the stored best and score. False when it could not be saved.
    bool ReportScore(const std::string& leaderboardId, int64_t score);
    // Keeps the higher of the stored and the new progress (0..100). False when it could not be saved.
    bool ReportProgress(const std::string& achievementId, double percent);

    std::optional<Board> Leaderboard(const std::string& leaderboardId);
    const std::map<std::string, Board>& Leaderboards();
    std::vector<Achievement> Achievements();
    const std::filesystem::path& File() const { return file.Path(); }

private:
    bool EnsureLoaded(); // false: the file could not be read now
    bool Save();

    DurableFile file;
    bool loaded = false;
    std::map<std::string, Board> boards;
    std::map<std::string, double> progress;
};

} // namespace platform
