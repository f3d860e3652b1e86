#pragma once
// Where the consent dialog meets the ads and the maker's service. Stand-ins until the ad controller
// takes the choice (SetConsent, DisposeAllAds) and the service address is a setting; then these
// forward to them.
#include <string>
#include <string_view>

// The ad controller's consent flag for every later request ("npa": non-personalised).
void SetConsentForAds(const std::string& choice);
// Drops every ad loaded under the old choice.
void DisposeAdsLoadedBeforeTheChoice();
// The maker's service address joined with path.
std::string ConsentServiceUrl(std::string_view path);
