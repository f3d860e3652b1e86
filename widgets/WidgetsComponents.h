#pragma once
// Registers this folder's component types for scene and template files.
void RegisterWidgetsComponents();
