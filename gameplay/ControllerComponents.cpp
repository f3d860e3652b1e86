/*
 * Adds the level controller, the waves and the wave object to the component registry;
 * RegisterGameplayComponents has the same three in its longer list.
 */
#include "gameplay/ControllerComponents.h"

#include "gameplay/WaveGameObject.h"
#include "gameplay/ZARGameController.h"
#include "gameplay/ZARWaves.h"
#include "platform/ComponentRegistry.h"

void RegisterControllerComponents() {
    platform::ComponentRegistry::Register<ZAR::ZARGameController>();
    platform::ComponentRegistry::Register<ZAR::ZARWaves>();
    platform::ComponentRegistry::Register<ZAR::Types::WaveGameObject>();
}
