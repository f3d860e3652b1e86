#pragma once
// A full-screen ad between screens. Made by AdNetwork::CreateInterstitialAd, owned by the caller
// (shared); shown at most once per load; after Destroy it raises no more events. Every call may
// throw std::runtime_error: callers catch. Events run on the main thread in a later frame.
#include <string>

#include "platform/services/Event.h"

namespace platform {

class AdRequest;

class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() = 0;
    virtual void Show() = 0;
    virtual void Destroy() = 0;

    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

} // namespace platform
