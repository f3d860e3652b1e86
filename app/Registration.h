#pragma once
// Registers the component types of every folder, so scene and template files can name them.
void RegisterAllComponents();
