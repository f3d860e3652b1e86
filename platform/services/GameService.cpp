#include "platform/services/GameService.h"

#include "platform/services/Application.h"
#include "platform/services/LocalGameService.h"

namespace platform {
namespace {
std::shared_ptr<GameService>& Slot() {
    static std::shared_ptr<GameService> service;
    return service;
}
} // namespace

GameService& GameService::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<LocalGameService>(GameServiceSettings::Load(Application::SettingsPath("gameservice.json")));
    return *slot;
}

void GameService::Install(std::shared_ptr<GameService> service) { Slot() = std::move(service); }

} // namespace platform
