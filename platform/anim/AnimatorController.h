#pragma once
// The states and transitions of a flag-driven Animator, read from anim/<name>.controller.json:
// {"parameters": [{"name": "locked", "type": "bool", "default": true}, {"name": "On", "type": "trigger"}],
//  "defaultState": "Locked",
//  "states": [{"name": "Locked", "clip": "lock_idle", "speed": 1}, {"name": "Open", "clip": "lock_open"}],
//  "transitions": [{"from": "Locked", "to": "Open", "when": {"locked": false}},
//                  {"from": "Any", "to": "Shown", "when": {"On": true}},
//                  {"from": "Open", "to": "Gone", "exitTime": 1.0}]}
// A transition fires when every "when" parameter has that value and, with an exitTime, once the state
// has run that many lengths of its clip. "Any" transitions are tried first. Triggers used by a transition
// are cleared when it fires. Immutable once loaded; shared by every Animator using it.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClipRef.h"

namespace platform {

enum class AnimatorParameterType { Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;
};

struct AnimatorStateDef {
    std::string name;
    AnimationClipRef clip;
    float speed = 1;
};

struct AnimatorTransition {
    int from = -1; // state index; -1 for any state
    int to = 0;
    std::vector<std::pair<int, bool>> when; // parameter index, required value
    bool hasExitTime = false;
    float exitTime = 1;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorStateDef> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    int FindState(std::string_view n) const;
    int FindParameter(std::string_view n) const;

    // Null with a logged reason when the text is not a controller; bad entries are logged and skipped.
    static std::shared_ptr<AnimatorController> Parse(std::string_view jsonText, std::string name, std::string_view fileName);
};

} // namespace platform
