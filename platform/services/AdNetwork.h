#pragma once
// The ad network SDK as the game uses it, so a phone build can put the real SDK behind it. The
// desktop has HouseAdNetwork. The network is a service of the engine, added where the engine is built
// (AddEngineServices adds a HouseAdNetwork with the settings of <assets>/settings/ads.json unless the
// builder gives its own), and dies with it. Every call may throw std::runtime_error (an outside SDK):
// callers catch. Completion callbacks and ad events run on the main thread in a later frame, never
// inside the call.
#include <functional>
#include <memory>
#include <string>

#include "platform/services/AdTypes.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/RewardedVideoAd.h"

namespace platform {

class Engine;

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    virtual void Initialize(std::function<void()> onComplete) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void SetRequestConfiguration(const RequestConfiguration& config) = 0;
    // 0..1; values outside are clamped.
    virtual void SetApplicationVolume(float volume) = 0;
    virtual void SetApplicationMuted(bool muted) = 0;

    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // At (x, y) pixels from the screen's top-left corner.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size, int x, int y) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitialAd(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedVideoAd> RewardedVideo() = 0;

    // The current engine's network; asserts when the engine was built without one.
    static AdNetwork& Current();
    // Null when there is no engine or it has no network (the backend's overlays draw nothing then).
    static AdNetwork* Find();
    // Gives the engine its network, once, where the engine is built.
    static AdNetwork& AddTo(Engine& engine, std::shared_ptr<AdNetwork> network);
};

} // namespace platform
