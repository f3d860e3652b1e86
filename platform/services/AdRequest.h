#pragma once
// One ad request as built by AdRequest::Builder: the test devices and the extras (key, value) in
// the order they were added; an extra added twice keeps its first place and takes the new value.
// A plain value, copied freely.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class AdRequest {
public:
    class Builder;

    const std::vector<std::string>& TestDevices() const { return testDevices; }
    const std::vector<std::pair<std::string, std::string>>& Extras() const { return extras; }
    std::optional<std::string> Extra(const std::string& key) const;

private:
    std::vector<std::string> testDevices;
    std::vector<std::pair<std::string, std::string>> extras;
};

class AdRequest::Builder {
public:
    Builder& AddTestDevice(std::string deviceId);
    Builder& AddExtra(std::string key, std::string value);
    AdRequest Build() const { return request; }

private:
    AdRequest request;
};

} // namespace platform
