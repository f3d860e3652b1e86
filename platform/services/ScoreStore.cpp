/*
 * Keeps leaderboard bests and achievement progress in two maps that mirror one JSON file. The
 * public calls go through EnsureLoaded first, which fills the maps once; a report then changes its
 * entry and has Save write the whole record again. Loading checks entry by entry, so one bad value
 * costs that entry and not the rest. While the file cannot be read, reports return false and the
 * queries answer from empty maps.
 */
#include "platform/services/ScoreStore.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

namespace {

// The check given to DurableFile for both reading and writing. Parsing with exceptions off turns
// bad syntax into a discarded value, so the answer comes back as a bool and a reason. Only the
// outer object is checked here; entries are judged in EnsureLoaded.
bool IsRecord(const std::string& bytes, std::string& reason) {
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) return true;
    reason = "not a JSON object";
    return false;
}

} // namespace

ScoreStore::ScoreStore(std::filesystem::path path) : file(std::move(path), "ScoreStore") {}

// The integer under key, else fallback; nothing of the wrong type or range ever throws.
static std::optional<int64_t> IntAt(const nlohmann::json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end()) return std::nullopt;
    // Unsigned comes first because the library also counts unsigned numbers as integers. A value
    // above INT64_MAX would turn negative in the cast, so it counts as missing. A number written
    // as 12.0 is a float and is missing too.
    if (it->is_number_unsigned()) {
        uint64_t u = it->get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (it->is_number_integer()) return it->get<int64_t>();
    return std::nullopt;
}

bool ScoreStore::EnsureLoaded() {
    if (loaded) return true;
    DurableFile::Contents c = file.Read(IsRecord);
    // Unreadable for now: report nothing rather than save a record without what the file holds.
    if (c.source == DurableFile::Source::Error) return false;
    // Set only after a read that gave an answer, so an Error above is tried again on the next
    // call, while a missing file counts as loaded and empty.
    loaded = true;
    if (c.source == DurableFile::Source::None) return true;
    nlohmann::json doc = nlohmann::json::parse(c.bytes, nullptr, false);
    if (!doc.is_object()) return true;
    if (auto it = doc.find("leaderboards"); it != doc.end() && it->is_object()) {
        for (auto& [id, v] : it->items()) {
            std::optional<int64_t> best = v.is_object() ? IntAt(v, "best") : std::nullopt;
            if (!best) {
                Log::Warning("ScoreStore: leaderboard entry ", id, " has a bad shape; dropped");
                continue;
            }
            Board b;
            b.best = *best;
            // Only best is required. Without last the best stands in, and without reports the
            // count is 1, since a stored best means at least one report.
            b.last = IntAt(v, "last").value_or(b.best);
            b.reports = IntAt(v, "reports").value_or(1);
            boards[id] = b;
        }
    }
    if (auto it = doc.find("achievements"); it != doc.end() && it->is_object()) {
        for (auto& [id, v] : it->items()) {
            if (!v.is_number() || !std::isfinite(v.get<double>())) {
                Log::Warning("ScoreStore: achievement entry ", id, " has a bad shape; dropped");
                continue;
            }
            progress[id] = std::clamp(v.get<double>(), 0.0, 100.0);
        }
    }
    return true;
}

bool ScoreStore::Save() {
    nlohmann::json doc = {{"version", 1}, {"leaderboards", nlohmann::json::object()}, {"achievements", nlohmann::json::object()}};
    for (const auto& [id, b] : boards) doc["leaderboards"][id] = {{"best", b.best}, {"last", b.last}, {"reports", b.reports}};
    for (const auto& [id, p] : progress) doc["achievements"][id] = p;
    // An id that is not valid UTF-8 would make dump throw; replace swaps the bad bytes for a
    // substitute character instead, so such an id reads back changed.
    return file.Write(doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n", IsRecord);
}

bool ScoreStore::ReportScore(const std::string& leaderboardId, int64_t score) {
    if (!EnsureLoaded()) return false;
    auto [it, fresh] = boards.try_emplace(leaderboardId);
    Board& b = it->second;
    // A new board starts with best 0, which would beat a negative score. With fresh, a first score
    // of -5 gives best -5, and a later -9 changes only last and reports.
    b.best = fresh ? score : std::max(b.best, score);
    b.last = score;
    ++b.reports;
    // The maps keep the change even when saving fails, so the next save that works writes it too.
    return Save();
}

bool ScoreStore::ReportProgress(const std::string& achievementId, double percent) {
    if (!EnsureLoaded()) return false;
    double& p = progress[achievementId];
    p = std::max(p, std::clamp(percent, 0.0, 100.0));
    return Save();
}

// Returns a copy. Nullopt means either an unknown id or a file that cannot be read now.
std::optional<ScoreStore::Board> ScoreStore::Leaderboard(const std::string& leaderboardId) {
    EnsureLoaded();
    auto it = boards.find(leaderboardId);
    if (it == boards.end()) return std::nullopt;
    return it->second;
}

// A reference to the live map: later reports change what the caller sees.
const std::map<std::string, ScoreStore::Board>& ScoreStore::Leaderboards() {
    EnsureLoaded();
    return boards;
}

std::vector<Achievement> ScoreStore::Achievements() {
    EnsureLoaded();
    std::vector<Achievement> out;
    // Comes out in id order, as the map is sorted. The flag needs the full 100: 99.9 is still
    // false.
    for (const auto& [id, p] : progress) out.push_back({id, p, p >= 100.0});
    return out;
}

} // namespace platform
