#include "platform/services/AdNetwork.h"

#include <cassert>

#include "platform/Engine.h"

namespace platform {
namespace {
// The engine's network. Shared, so a test can keep its own network's type at hand.
struct AddedAdNetwork {
    explicit AddedAdNetwork(std::shared_ptr<AdNetwork> n) : network(std::move(n)) {}
    std::shared_ptr<AdNetwork> network;
};
} // namespace

AdNetwork& AdNetwork::Current() {
    AdNetwork* network = Find();
    assert(network && "the engine has no ad network: add one where the engine is built (AddEngineServices does)");
    return *network;
}

AdNetwork* AdNetwork::Find() {
    if (!Engine::HasCurrent()) return nullptr;
    const AddedAdNetwork* added = Engine::Current().Find<AddedAdNetwork>();
    return added ? added->network.get() : nullptr;
}

AdNetwork& AdNetwork::AddTo(Engine& engine, std::shared_ptr<AdNetwork> network) {
    assert(network && "AdNetwork::AddTo needs a network");
    return *engine.Add<AddedAdNetwork>(std::move(network)).network;
}

} // namespace platform
