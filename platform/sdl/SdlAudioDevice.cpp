/*
 * Opens SDL's sound output and lets its audio thread pull samples straight from the engine's
 * mixer. Open keeps a shared reference to the mixer and gives SDL only a bare pointer, so Close
 * must shut the device before it drops the mixer. The audio system's device mode is switched on
 * and off along with the device.
 */
#include "platform/sdl/SdlAudioDevice.h"

#include <SDL.h>

#include "platform/Log.h"
#include "platform/Str.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/Mixer.h"

namespace platform {

bool SdlAudioDevice::Open(AudioSystem& audio) {
    // Must come before system is set, since Close clears it.
    Close();
    system = &audio;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audio.NoDevice(Str("SDL audio: ", SDL_GetError()));
        return false;
    }
    subsystem = true;
    mixer = audio.SharedMixer();
    SDL_AudioSpec want{};
    want.freq = mixer->OutputRate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024; // about 21 ms at 48 kHz: short enough for shots, long enough not to starve
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = mixer.get();
    SDL_AudioSpec have{};
    device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0); // no changes allowed: SDL converts
    if (device == 0) {
        // Copied before the quit call below, which may change SDL's error text.
        std::string why = Str("SDL audio: ", SDL_GetError());
        mixer.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
        audio.NoDevice(why);
        return false;
    }
    audio.SetDeviceMode(true);
    // SDL opens a device paused; the callback starts to run from here.
    SDL_PauseAudioDevice(device, 0);
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("SDL audio: ", driver ? driver : "?", " device at ", want.freq, " Hz stereo");
    return true;
}

void SdlAudioDevice::Close() {
    if (device != 0) {
        SDL_CloseAudioDevice(device); // waits for a running callback to return
        device = 0;
        if (system) system->SetDeviceMode(false);
    }
    mixer.reset();
    if (subsystem) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem = false;
    }
    system = nullptr;
}

void SdlAudioDevice::SetPaused(bool paused) {
    if (device != 0) SDL_PauseAudioDevice(device, paused ? 1 : 0);
}

void SdlAudioDevice::Callback(void* user, uint8_t* stream, int bytes) {
    auto* m = static_cast<Mixer*>(user);
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks for 1024 frames.
    m->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

} // namespace platform
