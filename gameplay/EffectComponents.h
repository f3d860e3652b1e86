#pragma once
// Registers the effect component types (ZARRemoveAfter, ZARPlaySound) for scene files.
void RegisterEffectComponents();
