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

} // namespace autopilot
