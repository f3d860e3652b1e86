/*
 * Connects the engine to its game service: AddTo stores the service as a shared one, Find looks it
 * up, and Current builds on Find and asserts instead of handing back null.
 */
#include "platform/services/GameService.h"

#include <cassert>

#include "platform/services/SharedService.h"

namespace platform {

GameService& GameService::Current() {
    GameService* service = Find();
    assert(service && "the engine has no game service: add one where the engine is built (AddEngineServices does)");
    return *service;
}

GameService* GameService::Find() { return detail::FindShared<GameService>(); }

GameService& GameService::AddTo(Engine& engine, std::shared_ptr<GameService> service) {
    assert(service && "GameService::AddTo needs a service");
    return detail::AddShared(engine, std::move(service));
}

} // namespace platform
