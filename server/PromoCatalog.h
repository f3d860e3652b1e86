#pragma once
// The cross-promotions the service offers: each entry names the app it advertises, its picture (a PNG
// of the data folder, held in memory) and the link to open per operating system. The reply to the
// game is "<picture URL>[-]<link>[-]<id>", so no field may hold the separator.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace service {

struct Promotion {
    std::string id;                          // letters, digits and '_': the game builds a preference key of it
    std::string app;                         // the app advertised: never offered to itself
    std::string picture;                     // file name under promo/, served at /apps/promo/images/<picture>
    std::map<std::string, std::string> links; // os -> link
};

class PromoCatalog {
public:
    // Reads <dataDir>/promo/promos.json and its pictures. False and error on any fault: the data
    // folder is part of the release, so a bad one stops the service at start.
    bool Load(const std::filesystem::path& dataDir, std::string& error);

    // The entries that may be shown in app on os.
    std::vector<const Promotion*> Eligible(const std::string& app, const std::string& os) const;
    // The bytes of a known picture, or null: nothing but the listed files is ever served.
    const std::string* Picture(const std::string& name) const;
    std::size_t Size() const { return promotions.size(); }

private:
    std::vector<Promotion> promotions;
    std::map<std::string, std::string> pictures;
};

} // namespace service
