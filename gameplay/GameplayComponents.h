#pragma once
// Registers the shooter's component types (controller, waves, ship, enemies, weapons, shots, items, effects,
// movers, the level's buttons) so scene and template files can name them.
void RegisterGameplayComponents();
