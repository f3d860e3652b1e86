#include "platform/services/GameService.h"

#include <cassert>

#include "platform/Engine.h"

namespace platform {
namespace {
// The engine's game service. Shared, so a test can keep its own service's type at hand.
struct AddedGameService {
    explicit AddedGameService(std::shared_ptr<GameService> s) : service(std::move(s)) {}
    std::shared_ptr<GameService> service;
};
} // namespace

GameService& GameService::Current() {
    GameService* service = Find();
    assert(service && "the engine has no game service: add one where the engine is built (AddEngineServices does)");
    return *service;
}

GameService* GameService::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    const AddedGameService* added = Engine::Current().Find<AddedGameService>();
    return added ? added->service.get() : nullptr;
}

GameService& GameService::AddTo(Engine& engine, std::shared_ptr<GameService> service) {
    assert(service && "GameService::AddTo needs a service");
    return *engine.Add<AddedGameService>(std::move(service)).service;
}

} // namespace platform
