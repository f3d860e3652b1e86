#pragma once
// Registers the render folder's component types by name for scene and template files.
namespace platform {
void RegisterRenderComponents();
}
