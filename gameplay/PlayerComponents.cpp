/*
 * Enters ZARPlayer, and no other type, in the component registry.
 */
#include "gameplay/PlayerComponents.h"

#include "gameplay/ZARPlayer.h"
#include "platform/ComponentRegistry.h"

void RegisterPlayerComponents() { platform::ComponentRegistry::Register<ZAR::ZARPlayer>(); }
