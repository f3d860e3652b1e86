#include "ads/AdsComponents.h"

#include "ads/AdMobController.h"
#include "ads/GDPRDialog.h"
#include "ads/GDPRDialogButtons.h"
#include "ads/GDPRDialogController.h"
#include "ads/PolicyLink.h"
#include "platform/ComponentRegistry.h"

using platform::ComponentRegistry;

void RegisterAdsComponents() {
    AdMobController::ConnectVolume();
    ComponentRegistry::Register<GDPRDialogController>();
    ComponentRegistry::Register<GDPRDialog>();
    ComponentRegistry::Register<GDPRDialogButtons>();
    ComponentRegistry::Register<PolicyLink>();
}
