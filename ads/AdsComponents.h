#pragma once
// Registers the ad and consent component types for scene files and routes the sound volume to the ads.
void RegisterAdsComponents();
