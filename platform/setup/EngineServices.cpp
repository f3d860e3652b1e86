#include "platform/setup/EngineServices.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/Application.h"
#include "platform/services/GameService.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/LocalGameService.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

InputSystem& AddEngineServices(Engine& engine, EngineServiceOptions options) {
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
