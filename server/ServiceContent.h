#pragma once
// The fixed content the service hands out, read once from its data folder at start: the consent
// wording (gdpr/cst.xml), the two policy pages (links/policy.html, links/ads.html; "{{app}}" in them
// becomes the asking app's identifier) and the promotions (promo/).
#include <filesystem>
#include <string>

#include "server/PromoCatalog.h"

namespace service {

class ServiceContent {
public:
    // False and error when a file is missing, too big or not what it should be.
    bool Load(const std::filesystem::path& dataDir, std::string& error);

    const std::string& ConsentXml() const { return consentXml; }
    // The page with the app's name (HTML-escaped) in place of "{{app}}"; an empty app reads "all our apps".
    std::string PolicyPage(const std::string& app) const { return Fill(policyPage, app); }
    std::string AdsPage(const std::string& app) const { return Fill(adsPage, app); }
    const PromoCatalog& Promotions() const { return promotions; }

private:
    static std::string Fill(const std::string& page, const std::string& app);

    std::string consentXml;
    std::string policyPage;
    std::string adsPage;
    PromoCatalog promotions;
};

// &, <, >, " and ' as character references.
std::string HtmlEscape(const std::string& text);

} // namespace service
