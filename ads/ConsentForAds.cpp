#include "ads/ConsentForAds.h"

#include "platform/Log.h"

// STAND-IN: replaced by AdMobController::SetConsent once the ad controller has it.
void SetConsentForAds(const std::string& choice) { platform::Log::Info("ConsentForAds: consent ", choice); }

// STAND-IN: replaced by AdMobController::DisposeAllAds once the ad controller has it.
void DisposeAdsLoadedBeforeTheChoice() {}

// STAND-IN: no service address setting yet; the dialog's url is set in the template or by tests.
std::string ConsentServiceUrl(std::string_view path) { return std::string(path); }
