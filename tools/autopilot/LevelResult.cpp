/*
 * Turns level results into report text. ReportLines walks them once: a result with repeat 0 gets
 * its own line, and neighbours sharing another repeat are folded into one by FormatRepeat, so a
 * repeat's results must stand together or it gets several lines.
 */
#include "tools/autopilot/LevelResult.h"

#include <cstdio>

namespace autopilot {

const char* OutcomeName(LevelResult::Outcome o) {
    switch (o) {
    case LevelResult::Outcome::Cleared: return "cleared";
    case LevelResult::Outcome::Lost: return "lost";
    case LevelResult::Outcome::Timeout: return "timeout";
    case LevelResult::Outcome::Unfinished: return "unfinished";
    }
    return "unfinished";
}

std::string FormatResult(const LevelResult& r) {
    char line[160];
    std::snprintf(line, sizeof line, "level=%d result=%s time=%.2f damage=%.1f score=%d items=%d", r.level,
                  OutcomeName(r.outcome), r.time, r.damage, r.score, r.items);
    return line;
}

namespace {

std::string FormatRepeat(const std::vector<LevelResult>& results, size_t from, size_t to) {
    // Must start as cleared: the loop records a failure only while this still says cleared, so the
    // struct's default of unfinished would stick.
    LevelResult sum{.outcome = LevelResult::Outcome::Cleared};
    int cleared = 0;
    for (size_t i = from; i < to; ++i) {
        const LevelResult& r = results[i];
        if (r.outcome == LevelResult::Outcome::Cleared) ++cleared;
        else if (sum.outcome == LevelResult::Outcome::Cleared) sum.outcome = r.outcome;
        sum.time += r.time;
        sum.damage += r.damage;
        sum.items += r.items;
        sum.score = r.score;
    }
    char line[200];
    // Levels cleared, lost and timeout in that order print result=lost and levels=1/3.
    std::snprintf(line, sizeof line, "repeat=%d result=%s time=%.2f damage=%.1f score=%d items=%d levels=%d/%d",
                  results[from].repeat, OutcomeName(sum.outcome), sum.time, sum.damage, sum.score, sum.items, cleared,
                  static_cast<int>(to - from));
    return line;
}

} // namespace

std::vector<std::string> ReportLines(const std::vector<LevelResult>& results) {
    std::vector<std::string> lines;
    for (size_t i = 0; i < results.size();) {
        if (results[i].repeat == 0) {
            lines.push_back(FormatResult(results[i++]));
            continue;
        }
        // The scan takes in at least result i itself, so FormatRepeat never gets an empty range
        // and the outer loop moves on.
        size_t end = i;
        while (end < results.size() && results[end].repeat == results[i].repeat) ++end;
        lines.push_back(FormatRepeat(results, i, end));
        i = end;
    }
    return lines;
}

} // namespace autopilot
