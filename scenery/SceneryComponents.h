#pragma once
// Registers the scenery and effect component types so scene and template files can name them.
void RegisterSceneryComponents();
