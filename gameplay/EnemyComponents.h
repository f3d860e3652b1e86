#pragma once
// Registers the enemy component types so scene and template files can name them.
void RegisterEnemyComponents();
