#include "platform/services/GameService.h"

#include "platform/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/LocalGameService.h"

namespace platform {
namespace {
// The current engine's service; the default one is made on first use.
struct InstalledGameService {
    std::shared_ptr<GameService> service;
};

std::shared_ptr<GameService>& Slot() { return Engine::Current().FindOrAdd<InstalledGameService>().service; }
} // namespace

GameService& GameService::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<LocalGameService>(GameServiceSettings::Load(Application::SettingsPath("gameservice.json")));
    return *slot;
}

void GameService::Install(std::shared_ptr<GameService> service) { Slot() = std::move(service); }

} // namespace platform
