#pragma once
// One level as the pilot played it, and its line in the run's report:
//   level=3 result=cleared time=21.43 damage=12.0 score=340 items=2
// result is cleared, lost (the ship was destroyed), timeout (not cleared in the time allowed) or
// unfinished (the run stopped first); time is game seconds from the level's start to its end.
// The levels played again in endless mode are summed up in one line a repeat:
//   repeat=2 result=lost time=310.52 damage=140.0 score=9120 items=7 levels=5/6
// result is cleared when every level of the repeat was, else the outcome of its first level that was not;
// levels is how many were cleared of those played; score is the last level's.
#include <string>
#include <vector>

namespace autopilot {

struct LevelResult {
    enum class Outcome { Cleared, Lost, Timeout, Unfinished };
    int level = 0;
    Outcome outcome = Outcome::Unfinished;
    float time = 0;
    float damage = 0; // health lost, heals not subtracted
    int score = 0;    // the score shown at the level's end
    int items = 0;    // items picked up during the level
    int repeat = 0;   // the endless-mode repeat it was played in; 0 for the first time through
};

const char* OutcomeName(LevelResult::Outcome o);
std::string FormatResult(const LevelResult& r);
// Every line of a run: one a level of the first time through, one a repeat after it.
std::vector<std::string> ReportLines(const std::vector<LevelResult>& results);

} // namespace autopilot
