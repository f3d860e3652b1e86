#pragma once
// The engine's standard services, added in the order of the frame: input first (its BeginFrame reads
// the events before anything else runs), then physics (FixedStep), tweens (AfterUpdate) and audio
// (EndFrame); then the phone SDKs' services, the ad network and the game service (the desktop
// stand-ins unless the builder gives its own; they read their settings under the asset root, so set
// it first). Whoever builds an engine for the game (the application, a test fixture, a benchmark)
// calls this once, right after making the engine, and adds its own systems (pointer, rendering) after;
// the backend lends the GUI system its Gui when it starts. Header-only, so the core library does not
// depend on the service folders; a caller links them.
#include <memory>
#include <utility>

#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Application.h"
#include "platform/services/GameService.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/LocalGameService.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

struct EngineServiceOptions {
    InputSettings input = InputSettings::Defaults();
    std::shared_ptr<AdNetwork> ads;           // null: a HouseAdNetwork
    std::shared_ptr<GameService> gameService; // null: a LocalGameService
};

inline InputSystem& AddEngineServices(Engine& engine, EngineServiceOptions options = {}) {
    InputSystem& input = engine.Add<InputSystem>(std::move(options.input));
    engine.Add<PhysicsSystem>();
    engine.Add<TweenSystem>();
    engine.Add<AudioSystem>();
    if (!options.ads)
        options.ads = std::make_shared<HouseAdNetwork>(HouseAdSettings::Load(Application::SettingsPath("ads.json")));
    if (!options.gameService)
        options.gameService = std::make_shared<LocalGameService>(
            GameServiceSettings::Load(Application::SettingsPath("gameservice.json")));
    AdNetwork::AddTo(engine, std::move(options.ads));
    GameService::AddTo(engine, std::move(options.gameService));
    return input;
}

} // namespace platform
