/*
 * Hands the frame's listener volume and real elapsed time to the mixer, and tracks whether a
 * device or EndFrame drives it.
 */
#include "platform/audio/AudioSystem.h"

#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {

AudioSystem::AudioSystem() : mixer(std::make_shared<Mixer>(kOutputRate, kVoices)) {}

AudioSystem& AudioSystem::Current() { return Engine::Current().Get<AudioSystem>(); }

void AudioSystem::SetDeviceMode(bool on) {
    deviceMode = on;
    // Re-arms the warning, so losing this device later is logged again.
    if (on) noDeviceLogged = false;
}

void AudioSystem::NoDevice(std::string_view why) {
    deviceMode = false;
    if (noDeviceLogged) return;
    noDeviceLogged = true;
    Log::Warning("Audio: no output device (", why, "); the game plays on silently");
}

void AudioSystem::EndFrame() {
    // Set first, so a headless Advance already mixes with it.
    mixer->SetMasterVolume(listenerVolume);
    if (!deviceMode) mixer->Advance(Time::unscaledDeltaTime());
}

} // namespace platform
