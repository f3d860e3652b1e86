/*
 * Connects the engine to its ad network: AddTo stores the network as a shared service, Find looks
 * it up, and Current builds on Find and asserts instead of handing back null.
 */
#include "platform/services/AdNetwork.h"

#include <cassert>

#include "platform/services/SharedService.h"

namespace platform {

AdNetwork& AdNetwork::Current() {
    AdNetwork* network = Find();
    assert(network && "the engine has no ad network: add one where the engine is built (AddEngineServices does)");
    return *network;
}

AdNetwork* AdNetwork::Find() { return detail::FindShared<AdNetwork>(); }

AdNetwork& AdNetwork::AddTo(Engine& engine, std::shared_ptr<AdNetwork> network) {
    assert(network && "AdNetwork::AddTo needs a network");
    return detail::AddShared(engine, std::move(network));
}

} // namespace platform
