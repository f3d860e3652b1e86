#include "ads/AdsComponents.h"

#include "ads/AdMobController.h"
#include "ads/AdsController.h"
#include "ads/FBAdController.h"
#include "ads/GDPRDialog.h"
#include "ads/GDPRDialogButtons.h"
#include "ads/GDPRDialogController.h"
#include "ads/PolicyLink.h"
#include "ads/RewardAdListener.h"
#include "ads/VideoAdsController.h"
#include "platform/ComponentRegistry.h"

void RegisterAdsComponents() {
    AdMobController::ConnectVolume();
    platform::ComponentRegistry::Register<AdMobController>();
    platform::ComponentRegistry::Register<AdsController>();
    platform::ComponentRegistry::Register<RewardAdListener>();
    platform::ComponentRegistry::Register<VideoAdsController>();
    platform::ComponentRegistry::Register<FBAdController>();
    platform::ComponentRegistry::Register<GDPRDialogController>();
    platform::ComponentRegistry::Register<GDPRDialog>();
    platform::ComponentRegistry::Register<GDPRDialogButtons>();
    platform::ComponentRegistry::Register<PolicyLink>();
}
