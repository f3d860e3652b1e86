/*
 * One call registers the neutral proxy, the Google Play proxy and the manager; a new service
 * component needs its own line here.
 */
#include "services/ServicesComponents.h"

#include "platform/ComponentRegistry.h"
#include "services/GameServicesManager.h"
#include "services/GameServicesProxy.h"
#include "services/GooglePlayProxy.h"

void RegisterServicesComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<GameServicesProxy>();
    ComponentRegistry::Register<GooglePlayProxy>();
    ComponentRegistry::Register<GameServicesManager>();
}
