#pragma once
// The address of the maker's web service (the consent wording, the policy pages, the promotions and
// the mailing-list sign-up). A service of the engine, made on first use from the settings file
// <assets>/settings/service.json ({"baseUrl": "http://host:port"}); the app replaces it with --service.
// An empty address means there is no service: requests through Get() fail at once with one log line,
// and the callers' failure paths run. Main thread only.
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/web/WebRequest.h"

namespace platform {

class ServiceEndpoint {
public:
    static constexpr const char* kSettingsFile = "service.json";
    // For callers that have no time-out of their own: the service answers at once or not at all.
    static constexpr float kDefaultTimeoutSeconds = 5.0f;

    using Query = std::initializer_list<std::pair<std::string_view, std::string_view>>;

    // The current engine's, its address read from the settings file the first time.
    static ServiceEndpoint& Current();
    // The "baseUrl" of a settings file; empty for a missing file or key (silently) or a bad one (logged).
    static std::string LoadBaseUrl(const std::filesystem::path& file);

    // An http or https address, trailing '/' dropped; empty clears it. Anything else is logged and
    // clears it too (no service beats a wrong one): false.
    bool SetBaseUrl(std::string_view url);
    const std::string& BaseUrl() const { return baseUrl; }
    bool HasAddress() const { return !baseUrl.empty(); }

    // The address joined with a path that starts with '/' ("/links/policy.html"), followed by the
    // query with each name and value percent-encoded (UrlEncode: '+' is %2B). Empty when there is no address.
    std::string Url(std::string_view path, Query query = {}) const;

    // A GET of Url(path, query); with no address a request that is already done and failed.
    std::shared_ptr<WebRequest> Get(std::string_view path, Query query = {}, WebRequest::Headers headers = {},
                                    float timeoutSeconds = kDefaultTimeoutSeconds) const;

private:
    std::string baseUrl;
};

} // namespace platform
