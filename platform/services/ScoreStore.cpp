#include "platform/services/ScoreStore.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

namespace {

bool IsRecord(const std::string& bytes, std::string& reason) {
    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) return true;
    reason = "not a JSON object";
    return false;
}

} // namespace

ScoreStore::ScoreStore(std::filesystem::path path) : file(std::move(path), "ScoreStore") {}

void ScoreStore::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    DurableFile::Contents c = file.Read(IsRecord);
    if (c.source == DurableFile::Source::None) return;
    nlohmann::json doc = nlohmann::json::parse(c.bytes, nullptr, false);
    if (auto it = doc.find("leaderboards"); it != doc.end() && it->is_object()) {
        for (auto& [id, v] : it->items()) {
            if (!v.is_object() || !v.value("best", nlohmann::json()).is_number_integer()) {
                Log::Warning("ScoreStore: leaderboard entry ", id, " has a bad shape; dropped");
                continue;
            }
            Board b;
            b.best = v["best"].get<int64_t>();
            b.last = v.value("last", b.best);
            b.reports = v.value("reports", int64_t{1});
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
}

bool ScoreStore::Save() {
    nlohmann::json doc = {{"version", 1}, {"leaderboards", nlohmann::json::object()}, {"achievements", nlohmann::json::object()}};
    for (const auto& [id, b] : boards) doc["leaderboards"][id] = {{"best", b.best}, {"last", b.last}, {"reports", b.reports}};
    for (const auto& [id, p] : progress) doc["achievements"][id] = p;
    return file.Write(doc.dump(2) + "\n", IsRecord);
}

bool ScoreStore::ReportScore(const std::string& leaderboardId, int64_t score) {
    EnsureLoaded();
    auto [it, fresh] = boards.try_emplace(leaderboardId);
    Board& b = it->second;
    b.best = fresh ? score : std::max(b.best, score);
    b.last = score;
    ++b.reports;
    return Save();
}

bool ScoreStore::ReportProgress(const std::string& achievementId, double percent) {
    EnsureLoaded();
    double& p = progress[achievementId];
    p = std::max(p, std::clamp(percent, 0.0, 100.0));
    return Save();
}

std::optional<ScoreStore::Board> ScoreStore::Leaderboard(const std::string& leaderboardId) {
    EnsureLoaded();
    auto it = boards.find(leaderboardId);
    if (it == boards.end()) return std::nullopt;
    return it->second;
}

const std::map<std::string, ScoreStore::Board>& ScoreStore::Leaderboards() {
    EnsureLoaded();
    return boards;
}

std::vector<Achievement> ScoreStore::Achievements() {
    EnsureLoaded();
    std::vector<Achievement> out;
    for (const auto& [id, p] : progress) out.push_back({id, p, p >= 100.0});
    return out;
}

} // namespace platform
