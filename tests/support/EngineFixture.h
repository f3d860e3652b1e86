#pragma once
// A fresh engine, clocks and call log per test, stepped at a fixed 1/50 s frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "Recorder.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Time.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    EngineTest() {
        Calls().clear();
        platform::ComponentRegistry::Register<Recorder>();
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    Recorder* AddRecorder(platform::GameObject* o, const std::string& label) {
        auto r = std::make_unique<Recorder>();
        r->label = label; // before AddComponent, so Awake already logs it
        return static_cast<Recorder*>(engine.AddComponent(*o, std::move(r)));
    }
    platform::Engine engine;
};

} // namespace testing_support
