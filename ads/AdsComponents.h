#pragma once
// The advertising folder's start-up: the ads' volume follows the sound, and the consent dialog's types
// are known to scene and template files.
void RegisterAdsComponents();
