#pragma once
// Registers the demo scene's component types.
void RegisterDemoComponents();
