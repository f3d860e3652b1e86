#pragma once
// The engine's standard services, added in the order of the frame: input first (its BeginFrame reads
// the events before anything else runs), then physics (FixedStep), tweens (AfterUpdate) and audio
// (EndFrame). Whoever builds an engine for the game (the application, a test fixture, a benchmark)
// calls this once, right after making the engine, and adds its own systems (pointer, rendering) after;
// the backend lends the GUI system its Gui when it starts. Header-only, so the core library does not
// depend on the service folders; a caller links them.
#include <utility>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

struct EngineServiceOptions {
    InputSettings input = InputSettings::Defaults();
};

inline InputSystem& AddEngineServices(Engine& engine, EngineServiceOptions options = {}) {
    InputSystem& input = engine.Add<InputSystem>(std::move(options.input));
    engine.Add<PhysicsSystem>();
    engine.Add<TweenSystem>();
    engine.Add<AudioSystem>();
    return input;
}

} // namespace platform
