// The sound device: SDL's dummy driver stands in for a sound card; an unknown driver for none at all.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/sdl/SdlAudioDevice.h"

using namespace platform;

namespace {

// SDL reads SDL_AUDIODRIVER when its audio starts, so each test sets it before Open. The
// destructor unsets it, or the choice would carry over into later tests in the same process.
class SdlAudioDeviceTest : public ::testing::Test {
protected:
    SdlAudioDeviceTest() {}
    ~SdlAudioDeviceTest() override { unsetenv("SDL_AUDIODRIVER"); }
    Engine engine;
};

TEST_F(SdlAudioDeviceTest, ADeviceSwitchesTheMixerToItsCallback) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioSystem& audio = engine.Add<AudioSystem>();
    // Declared after the engine's audio system is added and local to the test, so the device is
    // gone before the mixer its callback uses.
    SdlAudioDevice device;
    ASSERT_TRUE(device.Open(audio)) << SDL_GetError();
    EXPECT_TRUE(device.IsOpen());
    EXPECT_TRUE(audio.DeviceMode()) << "the frame no longer advances the mixer itself";
    device.SetPaused(true);
    device.SetPaused(false);
    device.Close();
    EXPECT_FALSE(audio.DeviceMode()) << "back to headless once the device is gone";
    device.Close(); // twice is harmless
}

TEST_F(SdlAudioDeviceTest, NoDeviceMeansOneLogLineAndSilentPlay) {
    setenv("SDL_AUDIODRIVER", "nr-no-such-driver", 1);
    AudioSystem& audio = engine.Add<AudioSystem>();
    LogCapture log;
    SdlAudioDevice device;
    EXPECT_FALSE(device.Open(audio));
    // A second try fails like the first but adds no log line, which is why the count below is 1.
    EXPECT_FALSE(device.Open(audio));
    EXPECT_FALSE(device.IsOpen());
    EXPECT_FALSE(audio.DeviceMode());
    EXPECT_EQ(log.Count("no output device"), 1);
    engine.Run(3, 0.02f); // and the game runs on
}

} // namespace
