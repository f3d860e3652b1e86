#include "platform/services/AdNetwork.h"

#include "platform/services/Application.h"
#include "platform/services/HouseAdNetwork.h"

namespace platform {
namespace {
std::shared_ptr<AdNetwork>& Slot() {
    static std::shared_ptr<AdNetwork> network;
    return network;
}
} // namespace

AdNetwork& AdNetwork::Current() {
    auto& slot = Slot();
    if (!slot) slot = std::make_shared<HouseAdNetwork>(HouseAdSettings::Load(Application::SettingsPath("ads.json")));
    return *slot;
}

void AdNetwork::Install(std::shared_ptr<AdNetwork> network) { Slot() = std::move(network); }

} // namespace platform
