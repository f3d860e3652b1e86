/*
 * Makes AudioSource known to the component registry when RegisterAudioComponents is called.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/audio/AudioSource.h"

namespace platform {

void RegisterAudioComponents() { ComponentRegistry::Register<AudioSource>(); }

} // namespace platform
