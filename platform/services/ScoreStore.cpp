#include "platform/services/ScoreStore.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

ScoreStore::ScoreStore(std::filesystem::path file) : file(std::move(file)) {}

void ScoreStore::EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    in.close();
    if (doc.is_discarded() || !doc.is_object()) {
        std::filesystem::path aside = file;
        aside += ".corrupt";
        std::filesystem::rename(file, aside, ec);
        Log::Error("ScoreStore: ", file.string(), " is unreadable; set aside as ", aside.string(), " and starting empty");
        return;
    }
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
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2) << '\n';
        out.flush();
        if (!out) {
            Log::Error("ScoreStore: cannot write ", tmp.string());
            return false;
        }
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        Log::Error("ScoreStore: cannot replace ", file.string(), ": ", ec.message());
        return false;
    }
    return true;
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
