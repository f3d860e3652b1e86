/*
 * Hands a URL to the operating system and records the request in a list held by the current
 * engine.
 */
#include "platform/services/InAppBrowser.h"

#include "platform/Engine.h"
#include "platform/services/Application.h"

namespace platform {
namespace {
// The current engine's history.
struct BrowserHistory {
    std::vector<InAppBrowser::Opened> records;
};

std::vector<InAppBrowser::Opened>& Records() { return Engine::Current().FindOrAdd<BrowserHistory>().records; }
} // namespace

bool InAppBrowser::OpenURL(const std::string& url) { return OpenURL(url, DisplayOptions{}); }

bool InAppBrowser::OpenURL(const std::string& url, const DisplayOptions& options) {
    bool ok = Application::OpenURL(url);
    // Recorded after the call so that the result is known; refused URLs are listed too, with
    // accepted false.
    Records().push_back({url, options, ok});
    return ok;
}

// Returns the live list, so a later OpenURL or ClearHistory changes what the caller holds.
const std::vector<InAppBrowser::Opened>& InAppBrowser::History() { return Records(); }
void InAppBrowser::ClearHistory() { Records().clear(); }

} // namespace platform
