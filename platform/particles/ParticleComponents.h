#pragma once
// Registers the particle component types by name for scene and template files; call once at start-up.
namespace platform {

void RegisterParticleComponents();

} // namespace platform
