#pragma once
// The desktop's ad network: it serves the game's own house ads, with the behaviour of the real SDK
// that the ad code relies on. Loads answer after settings.latencySeconds (fill chance, failure
// message); a shown interstitial is open until its close button (after a countdown) or its
// auto-close; a rewarded video runs its length, rewards, and waits to be closed. Every event and
// completion runs in a later frame through the network's FrameQueue, never inside the call.
// CurrentScreen() is what the backend draws; PressClose and Tap are the player's hands. Tests script
// the outcome of each load and make any call throw. Main thread only; ads made by it outlive it
// harmlessly (their calls then do nothing).
#include <memory>
#include <string>
#include <vector>

#include "platform/services/AdNetwork.h"
#include "platform/services/AdRequest.h"
#include "platform/services/HouseAdSettings.h"

namespace platform {

struct HouseAdCore;

class HouseAdNetwork : public AdNetwork {
public:
    struct PixelRect {
        int x = 0, y = 0, width = 0, height = 0; // from the screen's top-left corner, extents
        bool operator==(const PixelRect&) const = default;
    };
    // The answer to one load; latencySeconds < 0 takes the settings' latency. A silent load is never
    // answered (a network that hangs).
    struct Outcome {
        bool fill = true;
        std::string message;
        float latencySeconds = -1;
        bool answers = true;
        static Outcome Filled(float latencySeconds = -1) { return {true, "", latencySeconds}; }
        static Outcome Failed(std::string message, float latencySeconds = -1) { return {false, std::move(message), latencySeconds}; }
        static Outcome Silent() { return {false, "", -1, false}; }
    };
    struct LoadRecord {
        AdKind kind;
        std::string unitId;
        AdRequest request;
    };
    struct BannerState {
        PixelRect rect;
        std::string text;
    };
    struct Screen {
        std::vector<BannerState> banners; // loaded, shown and not destroyed
        bool fullScreenOpen = false;
        AdKind fullScreenKind = AdKind::Interstitial;
        std::string title;
        std::string text;
        bool closeButton = false;  // the close button shows
        float closeCountdown = 0;  // seconds until it does
        float videoProgress = 0;   // 0..1 of a rewarded video
    };

    explicit HouseAdNetwork(HouseAdSettings settings = {});
    ~HouseAdNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override;
    void SetRequestConfiguration(const RequestConfiguration& config) override;
    void SetApplicationVolume(float volume) override;
    void SetApplicationMuted(bool muted) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, int x, int y) override;
    std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) override;
    std::shared_ptr<RewardedVideoAd> RewardedVideo() override;

    void SetSettings(HouseAdSettings settings);
    const HouseAdSettings& Settings() const;
    // Pixels of the game's screen (default 1280 x 720), for banner sizes and places.
    void SetScreenSize(int width, int height);

    // The next load of that kind answers so (queued, in order), instead of the settings.
    void ScriptLoad(AdKind kind, Outcome outcome);
    // The next call of that kind throws std::runtime_error(message) before doing anything.
    void ScriptThrow(AdCall call, std::string message);

    Screen CurrentScreen() const;
    // The close button of the open full-screen ad; false (nothing happens) while its countdown runs.
    bool PressClose();
    // The player taps the banner or the open full-screen ad of that kind: it reports leaving the
    // application and opens settings.clickUrl. False when there was nothing to tap.
    bool Tap(AdKind kind);

    bool IsInitialized() const;
    bool PauseOnBackground() const;
    float ApplicationVolume() const;
    bool ApplicationMuted() const;
    const RequestConfiguration& Configuration() const;
    const std::vector<LoadRecord>& Loads() const;
    size_t PendingEvents() const;

private:
    std::shared_ptr<HouseAdCore> core;
};

} // namespace platform
