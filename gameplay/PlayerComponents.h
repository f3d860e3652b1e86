#pragma once
// Registers the player ship's component type so scene and template files can name it.
void RegisterPlayerComponents();
