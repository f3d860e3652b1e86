#include "platform/services/InAppBrowser.h"

#include "platform/services/Application.h"

namespace platform {
namespace {
std::vector<InAppBrowser::Opened>& Records() {
    static std::vector<InAppBrowser::Opened> records;
    return records;
}
} // namespace

bool InAppBrowser::OpenURL(const std::string& url) { return OpenURL(url, DisplayOptions{}); }

bool InAppBrowser::OpenURL(const std::string& url, const DisplayOptions& options) {
    bool ok = Application::OpenURL(url);
    Records().push_back({url, options, ok});
    return ok;
}

const std::vector<InAppBrowser::Opened>& InAppBrowser::History() { return Records(); }
void InAppBrowser::ClearHistory() { Records().clear(); }

} // namespace platform
