#pragma once
// Registers the screen component types for scene and template files.
void RegisterScreenComponents();
