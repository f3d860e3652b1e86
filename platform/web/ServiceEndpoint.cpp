/*
 * Keeps one web service address for the engine and turns paths and queries into requests to it.
 * Current() makes the service on first use and passes what LoadBaseUrl() read to SetBaseUrl(), the
 * one place that sets baseUrl. Url() and Get() build on that address. An empty baseUrl is the
 * whole state for "no service", and both test it first.
 */
#include "platform/web/ServiceEndpoint.h"

#include <cassert>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/web/Url.h"

namespace platform {

ServiceEndpoint& ServiceEndpoint::Current() {
    Engine& engine = Engine::Current();
    if (ServiceEndpoint* s = engine.Find<ServiceEndpoint>()) return *s;
    ServiceEndpoint& s = engine.Add<ServiceEndpoint>();
    const std::filesystem::path root = engine.AssetRoot().empty() ? std::filesystem::path("assets") : engine.AssetRoot();
    s.SetBaseUrl(LoadBaseUrl(root / "settings" / kSettingsFile));
    return s;
}

std::string ServiceEndpoint::LoadBaseUrl(const std::filesystem::path& file) {
    std::error_code ec;
    // With an error_code a failing file system check counts as a missing file instead of throwing.
    if (!std::filesystem::exists(file, ec)) return {};
    std::ifstream in(file, std::ios::binary);
    // The false turns exceptions off: text that is not JSON gives a discarded value, and so does a
    // file that could not be opened.
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("ServiceEndpoint: ", file.string(), " is not a JSON object; no web service");
        return {};
    }
    auto it = doc.find("baseUrl");
    if (it == doc.end()) return {};
    if (!it->is_string()) {
        Log::Warning("ServiceEndpoint: baseUrl in ", file.string(), " is not a text; no web service");
        return {};
    }
    return it->get<std::string>();
}

bool ServiceEndpoint::SetBaseUrl(std::string_view url) {
    // Cleared before the checks, so a refused address never leaves the former one in force.
    baseUrl.clear();
    if (url.empty()) return true;
    std::string normalized, why;
    // A query or fragment would swallow the path that Url() appends. IsWebUrl() leaves why empty
    // on success, which is how the message below tells this case apart.
    if (!IsWebUrl(url, normalized, why) || url.find_first_of("?#") != std::string_view::npos) {
        Log::Warning("ServiceEndpoint: ", UrlForLog(url), " is not a usable service address (",
                     why.empty() ? std::string("it has a query or fragment") : why, "); no web service");
        return false;
    }
    while (!normalized.empty() && normalized.back() == '/') normalized.pop_back();
    baseUrl = std::move(normalized);
    Log::Info("ServiceEndpoint: web service at ", baseUrl);
    return true;
}

std::string ServiceEndpoint::Url(std::string_view path, Query query) const {
    assert(!path.empty() && path.front() == '/' && "ServiceEndpoint::Url: the path starts with '/'");
    if (baseUrl.empty()) return {};
    std::string out = baseUrl;
    out.append(path);
    // A path may bring its own query: "/a?x=1" with y=2 gives "/a?x=1&y=2", while "/a" gives
    // "/a?y=2".
    char sep = path.find('?') == std::string_view::npos ? '?' : '&';
    for (const auto& [name, value] : query) {
        out += sep;
        out += UrlEncode(name);
        out += '=';
        out += UrlEncode(value);
        sep = '&';
    }
    return out;
}

std::shared_ptr<WebRequest> ServiceEndpoint::Get(std::string_view path, Query query, WebRequest::Headers headers,
                                                 float timeoutSeconds) const {
    // Answered here because Url() would return an empty string, which would fail as a malformed
    // URL and hide the cause.
    if (baseUrl.empty())
        return WebRequest::Refused(std::string(path.substr(0, path.find('?'))),
                                   "no web service address (assets/settings/service.json or --service)");
    return WebRequest::Get(Url(path, query), std::move(headers), timeoutSeconds);
}

} // namespace platform
