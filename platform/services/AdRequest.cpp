/*
 * Builds and reads ad requests. The builder's calls edit one held request and return the builder,
 * so they can be chained.
 */
#include "platform/services/AdRequest.h"

namespace platform {

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
    request.testDevices.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    // A linear search replaces a repeated key in place, so Extra finds one value for a key.
    for (auto& kv : request.extras) {
        if (kv.first == key) {
            kv.second = std::move(value);
            return *this;
        }
    }
    request.extras.emplace_back(std::move(key), std::move(value));
    return *this;
}

std::optional<std::string> AdRequest::Extra(const std::string& key) const {
    for (const auto& kv : extras)
        if (kv.first == key) return kv.second;
    return std::nullopt;
}

} // namespace platform
