/*
 * Adds the three audio component types, the music manager included, to the registry under which
 * scene files find them.
 */
#include "audio/AudioComponentsGame.h"

#include "audio/MusicManager.h"
#include "audio/PooledAudioSource.h"
#include "audio/SoundFxManager.h"
#include "platform/ComponentRegistry.h"

void RegisterAudioComponentsGame() {
    platform::ComponentRegistry::Register<SoundFxManager>();
    platform::ComponentRegistry::Register<PooledAudioSource>();
    platform::ComponentRegistry::Register<MusicManager>();
}
