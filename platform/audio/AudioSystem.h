#pragma once
// The engine's audio: owns the Mixer of the current Engine and drives it once a frame.
//
// Lifetime: a service of its Engine, added where the engine is built (AddEngineServices) and destroyed
// with it. Nothing ever needs to remove it: it never touches an engine from its destructor.
//
// Modes: headless (the default) mixes the game's real frame time into nowhere in EndFrame
// (Mixer::Advance), so voices end and loop exactly as they would be heard. Device mode is switched
// on by the output backend once it has a device whose callback calls GetMixer().Mix(); EndFrame then
// only passes on the listener volume. The mixer runs at kOutputRate Hz, interleaved stereo float:
// open the device with that format and let the device layer convert. Without a device the backend
// calls NoDevice(why): one log line, and the game carries on silent in headless mode.
#include <memory>
#include <string_view>

#include "platform/Engine.h"
#include "platform/audio/Mixer.h"

namespace platform {

class AudioSystem : public EngineSystem {
public:
    static constexpr int kOutputRate = 48000;
    static constexpr int kVoices = 64;

    // The current engine's audio system; asserts that it has one. Game thread only.
    static AudioSystem& Current();

    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;
    ~AudioSystem() override = default;

    Mixer& GetMixer() { return *mixer; }
    // For holders that must not outlive the mixer's voices (sources keep a weak one).
    const std::shared_ptr<Mixer>& SharedMixer() const { return mixer; }

    // true: a device callback mixes; false: EndFrame advances the mixer (headless).
    void SetDeviceMode(bool on);
    bool DeviceMode() const { return deviceMode; }
    // No output device could be opened (or it was lost): one log line, then headless. Told again only
    // after a device has come up since.
    void NoDevice(std::string_view why);

    void EndFrame() override;

    // The listener's volume 0..1 (AudioListener), the mixer's master volume from the frame's end on.
    float listenerVolume = 1.0f;

    AudioSystem();

private:

    std::shared_ptr<Mixer> mixer;
    bool deviceMode = false;
    bool noDeviceLogged = false;
};

} // namespace platform
