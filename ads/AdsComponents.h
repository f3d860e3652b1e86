#pragma once
// The advertising folder's start-up: the ads' volume follows the sound, and the ad and consent types are
// known to scene and template files.
void RegisterAdsComponents();
