#pragma once
// Registers the shooter's component types (controller, waves, ship, enemies, weapons, shots, effects) so
// scene and template files can name them.
void RegisterGameplayComponents();
