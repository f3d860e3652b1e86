#pragma once
// Registers the sound-effects component types (SoundFxManager, PooledAudioSource) for scene files.
void RegisterAudioComponentsGame();
