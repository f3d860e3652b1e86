#pragma once
// A banner slot of the ad network. Made by AdNetwork::CreateBannerView, owned by the caller
// (shared); after Destroy it shows nothing and raises no more events. Every call may throw
// std::runtime_error (an outside SDK): callers catch. Events run on the main thread in a later
// frame than the call that caused them, never inside it.
#include <string>

#include "platform/services/Event.h"

namespace platform {

class AdRequest;

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float GetHeightInPixels() = 0;

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad; // the network's message
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

} // namespace platform
