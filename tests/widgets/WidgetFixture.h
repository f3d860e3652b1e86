/*
 * Base fixture that registers the engine systems and the preference store, supplies two clips, and
 * resets GameEventManager before and after each test, since that state is not held by the engine
 * object. Frames and Seconds advance the engine in fixed steps of kFrame, so waits in tests come
 * out as whole frames.
 */
#pragma once
// A fresh engine at 50 frames a second with input, physics, tweens and audio, empty preferences, and
// long clips ("tick", "done") so that every sound started is still alive when a test counts voices.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "gameplay/GameEventManager.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"

namespace widgets_testing {

class WidgetTest : public testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    WidgetTest() {
        engine.Add<platform::InputSystem>();
        engine.Add<platform::PhysicsSystem>();
        engine.Add<platform::TweenSystem>();
        engine.Add<platform::AudioSystem>();
        // The process id keeps test processes that run side by side out of each other's
        // preferences. Leftovers under the same id are removed before the store is given the
        // directory.
        dir = std::filesystem::temp_directory_path() / ("nr_widgets_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine.Add<platform::PreferenceStore>(dir);
        GameEventManager::ResetForTests();
        tick = Clip("tick");
        done = Clip("done");
    }
    ~WidgetTest() override {
        GameEventManager::ResetForTests();
        std::filesystem::remove_all(dir);
    }
    static platform::AudioClipRef Clip(const std::string& name) {
        auto clip = platform::AudioClip::FromSamples(name, std::vector<float>(8000 * 30, 0.5f), 1, 8000);
        platform::AudioClips::Add(name, clip);
        return platform::AudioClipRef(clip);
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    // Rounds to the nearest frame, because a float quotient such as 0.3 / 0.02 can land just under
    // 15 and truncation would lose a frame.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    int Voices() { return platform::AudioSystem::Current().GetMixer().AliveVoices(); }

    std::filesystem::path dir;
    platform::AudioClipRef tick, done;
    // Declared last, so it is destroyed before the clip references and the path above.
    platform::Engine engine;
};

} // namespace widgets_testing
