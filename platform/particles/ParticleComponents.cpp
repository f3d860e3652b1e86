/*
 * Makes the particle system and its renderer known to the component registry, one Register call
 * for each type.
 */
#include "platform/particles/ParticleComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

namespace platform {

void RegisterParticleComponents() {
    ComponentRegistry::Register<ParticleSystem>();
    ComponentRegistry::Register<ParticleSystemRenderer>();
}

} // namespace platform
