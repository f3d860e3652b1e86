#include "ads/ConsentForAds.h"

#include "ads/AdMobController.h"

void SetConsentForAds(const std::string& choice) { AdMobController::SetConsent(choice); }

void DisposeAdsLoadedBeforeTheChoice() { AdMobController::DisposeAllAds(); }

// STAND-IN: no service address setting yet; the dialog's url is set in the template or by tests.
std::string ConsentServiceUrl(std::string_view path) { return std::string(path); }
