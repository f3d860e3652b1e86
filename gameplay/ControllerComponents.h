#pragma once
// Registers the level-controller component types (ZARGameController, ZARWaves, WaveGameObject) for scene files.
void RegisterControllerComponents();
