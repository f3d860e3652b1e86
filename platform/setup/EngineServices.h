#pragma once
// The engine's standard services, added in the order of the frame: input first (its BeginFrame reads
// the events before anything else runs), then physics (FixedStep), tweens (AfterUpdate) and audio
// (EndFrame). Whoever builds an engine for the game (the application, a test fixture, a benchmark)
// calls this once, right after making the engine, and adds its own systems (pointer, rendering) after;
// the backend lends the GUI system its Gui when it starts. A library of its own: the core does not
// depend on the service folders.
#include <utility>

#include "platform/Engine.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"

namespace platform {

struct EngineServiceOptions {
    InputSettings input = InputSettings::Defaults();
};

InputSystem& AddEngineServices(Engine& engine, EngineServiceOptions options = {});

} // namespace platform
