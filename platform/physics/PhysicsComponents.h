#pragma once
// Registers the physics component types so scene and template files can name them.
namespace platform {

void RegisterPhysicsComponents();

} // namespace platform
