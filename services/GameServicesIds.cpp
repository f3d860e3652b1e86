/*
 * Reads game-service ids from a JSON file, treating every fault as absent ids rather than an
 * error. The two entries are judged separately, so a bad one is logged and keeps its default while
 * the other still loads.
 */
#include "services/GameServicesIds.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

using platform::Log;

namespace {
// Console ids are short; anything longer is not one.
constexpr size_t kMaxIdLength = 128;
bool IsId(const nlohmann::json& j) { return j.is_string() && j.get<std::string>().size() <= kMaxIdLength; }
} // namespace

GameServicesIds GameServicesIds::Load(const std::filesystem::path& file) {
    GameServicesIds ids;
    std::error_code ec;
    // A missing file is a normal case and gives the defaults without a warning.
    if (!std::filesystem::exists(file, ec)) return ids;
    std::ifstream in(file, std::ios::binary);
    // With exceptions off, malformed text comes back as a discarded value, tested next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("GameServicesIds: ", file.string(), " is not a JSON object; no ids");
        return ids;
    }
    if (auto it = doc.find("leaderboardId"); it != doc.end()) {
        if (IsId(*it)) ids.leaderboardId = it->get<std::string>();
        else Log::Warning("GameServicesIds: leaderboardId in ", file.string(), " must be a text of at most 128 bytes");
    }
    if (auto it = doc.find("achievementIds"); it != doc.end()) {
        // The whole list is checked before any of it is copied, so one bad item leaves all
        // achievement ids at their defaults.
        bool ok = it->is_array() && it->size() == ids.achievementIds.size();
        for (size_t i = 0; ok && i < it->size(); ++i) ok = IsId((*it)[i]);
        if (ok)
            for (size_t i = 0; i < it->size(); ++i) ids.achievementIds[i] = (*it)[i].get<std::string>();
        else Log::Warning("GameServicesIds: achievementIds in ", file.string(), " must be a list of five texts");
    }
    return ids;
}
