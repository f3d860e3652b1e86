/*
 * Fills the service's texts from the data folder and hands out pages from memory afterwards. Load
 * takes the documents in order and stops at the first fault, leaving its reason in error; the
 * consent text is also parsed, while the pages are only read. Fill then builds a fresh copy of a
 * page per request, passing the app name through HtmlEscape.
 */
#include "server/ServiceContent.h"

#include <pugixml.hpp>

#include "server/DataFile.h"

namespace service {
namespace {

constexpr std::size_t kMaxDocumentBytes = 64 * 1024;
constexpr const char* kAppPlaceholder = "{{app}}";

// The game reads the first element of each name; a document without one of them would fall back on
// the built-in wording for no visible reason, so it is refused here instead.
bool CheckConsent(const std::string& xml, const std::string& where, std::string& error) {
    // A plain text search ahead of the parse, so these words are refused even inside a comment.
    if (xml.find("<!DOCTYPE") != std::string::npos || xml.find("<!ENTITY") != std::string::npos) {
        error = where + ": no document type declarations (the game refuses them)";
        return false;
    }
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
    if (!parsed) {
        error = where + ": not well-formed XML: " + parsed.description();
        return false;
    }
    // "//" finds the element at any depth, and an empty element counts as present.
    for (const char* name : {"titleText", "text1", "text2", "yesText", "noText", "enableCheck"}) {
        if (!doc.select_node((std::string("//") + name).c_str())) {
            error = where + ": no <" + name + "> element";
            return false;
        }
    }
    return true;
}

} // namespace

bool ServiceContent::Load(const std::filesystem::path& dataDir, std::string& error) {
    const std::filesystem::path consent = dataDir / "gdpr" / "cst.xml";
    // The order matters: the check runs only on text that was read, so error keeps the read
    // failure.
    if (!ReadDataFile(consent, kMaxDocumentBytes, consentXml, error) || !CheckConsent(consentXml, consent.string(), error))
        return false;
    if (!ReadDataFile(dataDir / "links" / "policy.html", kMaxDocumentBytes, policyPage, error) ||
        !ReadDataFile(dataDir / "links" / "ads.html", kMaxDocumentBytes, adsPage, error))
        return false;
    return promotions.Load(dataDir, error);
}

std::string ServiceContent::Fill(const std::string& page, const std::string& app) {
    const std::string name = app.empty() ? std::string("all our apps") : HtmlEscape(app);
    std::string out;
    std::size_t from = 0;
    // With "Hi {{app}}!" at is 3, "Hi " and the name are appended, and from becomes 10, leaving
    // "!" for the last append. Inserted text is not searched again.
    for (std::size_t at; (at = page.find(kAppPlaceholder, from)) != std::string::npos;) {
        out.append(page, from, at - from).append(name);
        from = at + std::string_view(kAppPlaceholder).size();
    }
    return out.append(page, from);
}

// One pass over the input, so the "&" of an inserted reference is not escaped again: "a<b" gives
// "a&lt;b".
std::string HtmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace service
