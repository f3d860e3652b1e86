#pragma once
// Registers the anim folder's component types by name for scene and template files.
namespace platform {
void RegisterAnimComponents();
}
