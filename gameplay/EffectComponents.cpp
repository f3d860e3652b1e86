/*
 * Puts the two effect types in the component registry; RegisterGameplayComponents lists both as
 * well.
 */
#include "gameplay/EffectComponents.h"

#include "gameplay/ZARPlaySound.h"
#include "gameplay/ZARRemoveAfter.h"
#include "platform/ComponentRegistry.h"

void RegisterEffectComponents() {
    platform::ComponentRegistry::Register<ZAR::ZARRemoveAfter>();
    platform::ComponentRegistry::Register<ZAR::ZARPlaySound>();
}
