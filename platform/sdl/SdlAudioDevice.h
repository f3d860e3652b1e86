#pragma once
// The SDL sound device that plays the engine's mixer: float32 stereo at the mixer's rate, SDL converting to
// whatever the hardware wants. Its callback (SDL's audio thread) calls Mixer::Mix. Without a device the
// audio system is told so (one log line) and the game plays on silently. Lives between Open and Close.
#include <cstdint>
#include <memory>

namespace platform {

class AudioSystem;
class Mixer;

class SdlAudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() { Close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // True when a device plays; false (and the audio system in headless mode) otherwise.
    bool Open(AudioSystem& audio);
    void Close();
    // The device stops pulling sound while the game is in the background.
    void SetPaused(bool paused);
    bool IsOpen() const { return device != 0; }

private:
    static void Callback(void* user, uint8_t* stream, int bytes);

    uint32_t device = 0;
    bool subsystem = false;
    AudioSystem* system = nullptr;
    std::shared_ptr<Mixer> mixer; // kept alive for the audio thread until the device is closed
};

} // namespace platform
