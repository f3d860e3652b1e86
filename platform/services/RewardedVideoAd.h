#pragma once
// The one rewarded-video object of the application (AdNetwork::RewardedVideo), reused for every
// load. Flow: load -> loaded -> Show -> opening, started -> (watched to the end) rewarded -> closed.
// Every call may throw std::runtime_error: callers catch. Events run on the main thread in a later frame.
#include <string>

#include "platform/services/AdTypes.h"
#include "platform/services/Event.h"

namespace platform {

class AdRequest;

class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<const Reward&> OnAdRewarded;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

} // namespace platform
