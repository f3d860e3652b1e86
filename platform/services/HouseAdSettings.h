#pragma once
// How the desktop's house ads behave: fill, latency and failure of loads, banner sizing, the
// full-screen countdown and length, the reward and the texts. Read from <assets>/settings/ads.json
// (same keys as the fields) or set in code; a field of the wrong type or out of range is logged and
// keeps its default. Times in real seconds.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

struct HouseAdSettings {
    float fill = 1.0f;                 // chance 0..1 that a load is answered with an ad
    float latencySeconds = 0.5f;       // from a load to its loaded or failed event
    std::string failureMessage = "No fill";
    float pixelsPerDp = 2.0f;          // banner sizes are in dp
    float closeButtonDelaySeconds = 3; // countdown before a full-screen ad can be closed
    float autoCloseSeconds = 10;       // an open interstitial closes itself after this; a rewarded
                                       // video this long after it ended (0: only by its button)
    float rewardedSeconds = 15;        // length of the house video
    std::string rewardType = "coins";
    double rewardAmount = 1;
    std::string bannerText = "Nova Raider - new worlds every week";
    std::string fullScreenTitle = "Nova Raider";
    std::string fullScreenText = "Thanks for playing!";
    std::string clickUrl;              // opened when the player taps an ad; empty: nothing opens
    uint32_t seed = 1;                 // of the fill draw, so runs repeat

    // A missing file gives the defaults without a log line.
    static HouseAdSettings Load(const std::filesystem::path& file);
};

} // namespace platform
