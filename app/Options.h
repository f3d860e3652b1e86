#pragma once
// The command line of the game, parsed once at start-up.
#include <cstdint>
#include <optional>
#include <string>

struct Options {
    bool headless = false;
    bool validate = false;
    std::string scene;
    int frames = -1; // -1: until the window closes or the game quits
    std::string dataDir;
    std::string assetsDir;
    std::string logFile;
    bool verbose = false; // informational log lines on the console too
    std::optional<uint64_t> seed;
    int level = -1;
    std::string screenshot;
    int drawFrom = 0;  // in the window, frames before this one are played but not drawn
    bool fast = false; // no frame pacing and no vsync in the window (replays at fixed frame times, checks)
    std::string record;
    std::string replay;
    std::string service; // the maker's web service; empty: assets/settings/service.json
    bool showInterstitial = false; // ask for a house interstitial at start and show it once loaded
    bool showFps = false;         // the frame-rate meter from the start (F3 shows or hides it in any case)
    bool showLeaderboard = false; // sign in to the game service and open its leaderboard screen
    bool autopilot = false;        // the pilot plays the level and reports it
    bool idlePilot = false;        // ... with a pilot that does not move
    bool run = false;              // ... and the levels after it, to the last
    float maxSeconds = 180;        // game seconds a level may take under the pilot
    int endless = 0;               // ... then this many endless-mode repeats (implies run)
    bool carryOn = false;          // ... going on past a level lost or out of time
};

// Parses argv; returns the exit code to stop with (0 after --help/--version, 2 on a bad option), or none to run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);
