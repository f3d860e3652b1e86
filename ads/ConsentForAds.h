#pragma once
// Where the consent dialog meets the ads and the maker's service: the ad controller takes the choice;
// the service address is a stand-in until it is a setting.
#include <string>
#include <string_view>

// The ad controller's consent flag for every later request ("npa": non-personalised).
void SetConsentForAds(const std::string& choice);
// Drops every ad loaded under the old choice.
void DisposeAdsLoadedBeforeTheChoice();
// The maker's service address joined with path.
std::string ConsentServiceUrl(std::string_view path);
