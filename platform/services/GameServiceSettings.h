#pragma once
// How the desktop's game service answers: whether sign-in and reports succeed, the player's name
// and the delay of every answer (real seconds). From <assets>/settings/gameservice.json (same keys)
// or set in code; a bad field is logged and keeps its default.
#include <filesystem>
#include <string>

namespace platform {

struct GameServiceSettings {
    bool authSucceeds = true;
    bool reportsSucceed = true;
    std::string userName = "Player";
    float latencySeconds = 0.3f;

    // A missing file gives the defaults without a log line.
    static GameServiceSettings Load(const std::filesystem::path& file);
};

} // namespace platform
