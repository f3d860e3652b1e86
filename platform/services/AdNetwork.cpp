#include "platform/services/AdNetwork.h"

#include "platform/Engine.h"
#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"

namespace platform {
namespace {
// The current engine's network; the default one is made on first use.
struct InstalledAdNetwork {
    std::shared_ptr<AdNetwork> network;
};

std::shared_ptr<AdNetwork>& Slot() { return Engine::Current().FindOrAdd<InstalledAdNetwork>().network; }
} // namespace

AdNetwork& AdNetwork::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<HouseAdNetwork>(HouseAdSettings::Load(Application::SettingsPath("ads.json")));
    return *slot;
}

void AdNetwork::Install(std::shared_ptr<AdNetwork> network) { Slot() = std::move(network); }

} // namespace platform
