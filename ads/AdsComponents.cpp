#include "ads/AdsComponents.h"

#include "ads/AdMobController.h"
#include "ads/AdsController.h"
#include "ads/FBAdController.h"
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
}
