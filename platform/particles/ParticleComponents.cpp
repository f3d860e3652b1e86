#include "platform/particles/ParticleComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/particles/ParticleSystem.h"

namespace platform {

void RegisterParticleComponents() { ComponentRegistry::Register<ParticleSystem>(); }

} // namespace platform
