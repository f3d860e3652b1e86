#include "platform/audio/AudioSystem.h"

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioListener.h"

namespace platform {

namespace {

struct Installed {
    uint64_t engineSerial = 0;
    std::unique_ptr<AudioSystem> system;
};

Installed& Slot() {
    static Installed s;
    return s;
}

} // namespace

AudioSystem::AudioSystem() : mixer(std::make_shared<Mixer>(kOutputRate, kVoices)) {}

AudioSystem& AudioSystem::Install(Engine& engine) {
    Installed& s = Slot();
    if (!s.system || s.engineSerial != engine.Serial()) {
        // Only one Engine lives at a time, so an older system's engine is already gone.
        s.system.reset(new AudioSystem());
        s.engineSerial = engine.Serial();
        s.system->mixer->SetMasterVolume(AudioListener::volume);
    }
    // Cheap and idempotent; it also joins a new Engine built where the old one lived.
    engine.AddSystem(s.system.get());
    return *s.system;
}

AudioSystem& AudioSystem::Current() { return Install(Engine::Current()); }

void AudioSystem::SetDeviceMode(bool on) {
    deviceMode = on;
    if (on) noDeviceLogged = false;
}

void AudioSystem::NoDevice(std::string_view why) {
    deviceMode = false;
    if (noDeviceLogged) return;
    noDeviceLogged = true;
    Log::Warning("Audio: no output device (", why, "); the game plays on silently");
}

void AudioSystem::EndFrame() {
    mixer->SetMasterVolume(AudioListener::volume);
    if (!deviceMode) mixer->Advance(Time::unscaledDeltaTime);
}

} // namespace platform
