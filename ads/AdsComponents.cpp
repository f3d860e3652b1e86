/*
 * Installs the ad volume hook, then registers the ad and consent components one by one; a new
 * component type used by scene or template files needs its own line here.
 */
#include "ads/AdsComponents.h"

#include "ads/AdMobController.h"
#include "ads/AdsController.h"
#include "ads/FBAdController.h"
#include "ads/GDPRDialog.h"
#include "ads/GDPRDialogButtons.h"
#include "ads/GDPRDialogController.h"
#include "ads/InterstitialPreview.h"
#include "ads/PolicyLink.h"
#include "ads/RewardAdListener.h"
#include "ads/VideoAdsController.h"
#include "platform/ComponentRegistry.h"

using platform::ComponentRegistry;

void RegisterAdsComponents() {
    // Needs no ad network yet: it stores a function pointer, and SetVolume looks the network up
    // when called.
    AdMobController::ConnectVolume();
    ComponentRegistry::Register<AdMobController>();
    ComponentRegistry::Register<AdsController>();
    ComponentRegistry::Register<RewardAdListener>();
    ComponentRegistry::Register<VideoAdsController>();
    ComponentRegistry::Register<FBAdController>();
    ComponentRegistry::Register<GDPRDialogController>();
    ComponentRegistry::Register<GDPRDialog>();
    ComponentRegistry::Register<GDPRDialogButtons>();
    ComponentRegistry::Register<PolicyLink>();
    ComponentRegistry::Register<InterstitialPreview>();
}
