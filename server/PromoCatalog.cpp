/*
 * Loads the promotions and their pictures into memory, then answers from there without touching
 * the disk. Load checks each entry's shape, then its characters and links, then its picture, and
 * stops at the first fault with an error naming the entry. Eligible and Picture return pointers
 * into the catalogue's own containers, so these must not be used after another Load.
 */
#include "server/PromoCatalog.h"

#include <nlohmann/json.hpp>

#include <regex>

#include "server/DataFile.h"

namespace service {
namespace {

constexpr std::size_t kMaxCatalogBytes = 256 * 1024;
constexpr std::size_t kMaxPictureBytes = 2 * 1024 * 1024;
constexpr std::string_view kSeparator = "[-]";

// regex_match has to cover the whole text, so the patterns need no anchors.
bool Matches(const std::string& s, const char* pattern) { return std::regex_match(s, std::regex(pattern)); }

// A link is sent inside the reply and opened by the game: one line, no separator, a scheme it opens.
bool IsLink(const std::string& s) {
    if (s.size() > 2048 || s.find(kSeparator) != std::string::npos) return false;
    // Refuses spaces, control characters and bytes outside ASCII, which also rules out line
    // breaks.
    for (unsigned char c : s)
        if (c <= 0x20 || c >= 0x7f) return false;
    return s.rfind("https://", 0) == 0 || s.rfind("http://", 0) == 0 || s.rfind("market://", 0) == 0;
}

} // namespace

bool PromoCatalog::Load(const std::filesystem::path& dataDir, std::string& error) {
    // Emptied first so that a second Load does not add to the first. When Load returns false, the
    // entries accepted before the fault are still here.
    promotions.clear();
    pictures.clear();
    const std::filesystem::path file = dataDir / "promo" / "promos.json";
    std::string text;
    if (!ReadDataFile(file, kMaxCatalogBytes, text, error)) return false;
    // The false turns off exceptions: malformed text gives a discarded value, tested next.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("promotions") || !doc["promotions"].is_array()) {
        error = file.string() + ": expected {\"promotions\": [...]}";
        return false;
    }
    for (const auto& entry : doc["promotions"]) {
        Promotion p;
        // Accepted entries are already in the list, so its size is the zero-based index of this
        // one: the first is promotion 0.
        const std::string where = file.string() + ": promotion " + std::to_string(promotions.size());
        // The is_object test must come first, since value() throws on anything else. A missing key
        // yields null, which then fails its type test.
        if (!entry.is_object() || !entry.value("id", nlohmann::json()).is_string() ||
            !entry.value("app", nlohmann::json()).is_string() || !entry.value("picture", nlohmann::json()).is_string() ||
            !entry.value("links", nlohmann::json()).is_object()) {
            error = where + ": needs the texts id, app, picture and the object links";
            return false;
        }
        p.id = entry["id"].get<std::string>();
        p.app = entry["app"].get<std::string>();
        p.picture = entry["picture"].get<std::string>();
        // The picture pattern allows no slash, so the path built below names a file directly in
        // the promo folder. The identifier can hold no bracket and so cannot contain the reply's
        // separator.
        if (!Matches(p.id, "[A-Za-z0-9_]{1,64}") || !Matches(p.app, "[A-Za-z0-9_.]{1,100}") ||
            !Matches(p.picture, "[A-Za-z0-9_-]{1,64}\\.png")) {
            error = where + ": id, app or picture has characters it may not have";
            return false;
        }
        for (const auto& [os, link] : entry["links"].items()) {
            if (!Matches(os, "[a-z0-9]{1,20}") || !link.is_string() || !IsLink(link.get<std::string>())) {
                error = where + ": link for \"" + os + "\" is not an http, https or market link of one line";
                return false;
            }
            p.links[os] = link.get<std::string>();
        }
        // Promotions may share a picture; it is read and checked only once.
        if (!pictures.count(p.picture)) {
            std::string bytes;
            if (!ReadDataFile(dataDir / "promo" / p.picture, kMaxPictureBytes, bytes, error)) return false;
            if (bytes.rfind("\x89PNG\r\n\x1a\n", 0) != 0) {
                error = where + ": " + p.picture + " is not a PNG";
                return false;
            }
            pictures.emplace(p.picture, std::move(bytes));
        }
        promotions.push_back(std::move(p));
    }
    return true;
}

std::vector<const Promotion*> PromoCatalog::Eligible(const std::string& app, const std::string& os) const {
    std::vector<const Promotion*> out;
    for (const Promotion& p : promotions)
        if (p.app != app && p.links.count(os)) out.push_back(&p);
    return out;
}

const std::string* PromoCatalog::Picture(const std::string& name) const {
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

} // namespace service
