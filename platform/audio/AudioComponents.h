#pragma once
// Registers the engine's audio component types (AudioSource) so scene files can name them.
namespace platform {

void RegisterAudioComponents();

} // namespace platform
