/*
 * Recorders append "label.Call" entries to one shared list, so calls on several objects interleave
 * in the order they happened. The list outlives a test, and the engine fixture empties it in its
 * constructor.
 */
#pragma once
// A component that logs every lifecycle call it gets, so tests read like the rules they check.
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace testing_support {

// Inline with a function-local static, so all source files share one list, built on first use.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class Recorder : public platform::Component {
    NR_COMPONENT(Recorder, platform::Component)
public:
    std::string label = "R";
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void Update() override {
        if (logUpdates) Calls().push_back(label + ".Update");
        ++updates;
    }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
    void Ping() { Calls().push_back(label + ".Ping"); }
    void TakeInt(int v) { Calls().push_back(label + ".Int " + std::to_string(v)); }
    // Logs tenths cut toward zero: 2.5 gives "Float 25".
    void TakeFloat(float v) { Calls().push_back(label + ".Float " + std::to_string(static_cast<int>(v * 10))); }
    void TakeString(std::string_view s) { Calls().push_back(label + ".String " + std::string(s)); }
    // Set it to list frame updates too; the updates counter grows either way.
    bool logUpdates = false;
    int updates = 0;
};

} // namespace testing_support
