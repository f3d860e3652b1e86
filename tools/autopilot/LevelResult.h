#pragma once
// One level as the pilot played it, and its line in the run's report:
//   level=3 result=cleared time=21.43 damage=12.0 score=340 items=2
// result is cleared, lost (the ship was destroyed), timeout (not cleared in the time allowed) or
// unfinished (the run stopped first); time is game seconds from the level's start to its end.
#include <string>

namespace autopilot {

struct LevelResult {
    enum class Outcome { Cleared, Lost, Timeout, Unfinished };
    int level = 0;
    Outcome outcome = Outcome::Unfinished;
    float time = 0;
    float damage = 0; // health lost, heals not subtracted
    int score = 0;    // the score shown at the level's end
    int items = 0;    // items picked up during the level
};

const char* OutcomeName(LevelResult::Outcome o);
std::string FormatResult(const LevelResult& r);

} // namespace autopilot
