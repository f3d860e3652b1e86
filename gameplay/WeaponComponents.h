#pragma once
// Registers the weapon and shot component types so scene and template files can name them.
void RegisterWeaponComponents();
