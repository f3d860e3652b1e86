/*
 * Forwards the listener volume to the current engine's AudioSystem, unclamped; the mixer limits it
 * later.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioSystem.h"

namespace platform {

float AudioListener::volume() { return AudioSystem::Current().listenerVolume; }

void AudioListener::SetVolume(float volume) { AudioSystem::Current().listenerVolume = volume; }

} // namespace platform
