/*
 * Shared base for the button tests: it builds the scene, makes buttons tied to a recording
 * controller and turns pointer gestures into queued input. The gesture helpers step the engine
 * before they return, so a test can check the effect straight away. Reports from controllers and
 * planes land in one list in the order they happen, which lets tests compare whole sequences.
 */
#pragma once
// An engine with input, physics, tweens and the pointer over an 800x400 screen whose camera shows 10
// world units from top to bottom centred on the origin (40 pixels a unit), fresh preferences, and a
// handler that writes every report it gets into Calls().
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "Recorder.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/setup/EngineServices.h"
#include "widgets/GenericButton.h"
#include "widgets/PassThroughPlane.h"
#include "widgets/ScreenButtonHandler.h"

namespace widgets_test {

using testing_support::Calls;

class RecordingController : public ScreenButtonHandler {
    NR_COMPONENT(RecordingController, ScreenButtonHandler)
public:
    void HandleButtonPreClick(GenericButton& b) override { Calls().push_back("PreClick " + b.gameObject().name); }
    void HandleButtonClick(GenericButton& b) override { Calls().push_back("Click " + b.gameObject().name); }
    // True means the handler took the move itself. The other directions are not overridden here
    // and keep the base's answer.
    bool HandleTabbingLeft(GenericButton& b) override {
        Calls().push_back("Left " + b.gameObject().name);
        return true;
    }
};

// The overrides do not call the base, so its handling of these events is replaced by the record.
class RecordingPlane : public PassThroughPlane {
    NR_COMPONENT(RecordingPlane, PassThroughPlane)
public:
    void MouseDownFromButton() override { Calls().push_back("Plane.Down"); }
    void MouseDragFromButton() override { Calls().push_back("Plane.Drag"); }
    void MouseUpFromButton() override { Calls().push_back("Plane.Up"); }
};

class ButtonTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    // The middle of the 800 by 400 screen shows the world's origin, where MakeButton's collider
    // lies.
    static constexpr float kCentreX = 400, kCentreY = 200;

    ButtonTest()
        : dir(std::filesystem::temp_directory_path() /
              ("nr_widgets_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // The process id and test name keep parallel runs apart, but ids are reused, so an older
        // run's directory may still be there.
        std::filesystem::remove_all(dir);
        engine.Add<platform::PreferenceStore>(dir);
        platform::Screen::SetSize(800, 400);
        engine.Add<platform::PointerSystem>();
        Calls().clear();
        platform::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>()->orthographicSize = 5;
        controllerObject = engine.CreateObject("Controller");
        controller = controllerObject->AddComponent<RecordingController>();
    }
    ~ButtonTest() override { std::filesystem::remove_all(dir); }

    // An object with a 2x2 collider at the origin and the children named; the component is added last,
    // so its creation step finds them.
    template <class T> T* MakeButton(const std::string& name, std::initializer_list<const char*> children = {}) {
        platform::GameObject* o = engine.CreateObject(name);
        for (const char* c : children) engine.CreateObject(c, &o->transform());
        // At 40 pixels a unit this reaches 40 pixels to each side of the centre.
        o->AddComponent<platform::BoxCollider2D>()->size = {2, 2};
        T* b = o->template AddComponent<T>();
        // Set before the first step, in which a button without a controller looks for one itself.
        b->mController = controller;
        engine.Step(kFrame);
        return b;
    }

    void Frames(int n) { engine.Run(n, kFrame); }
    // Rounded because the quotient may fall just short of a whole number: 0.14 s must give 7
    // frames, not 6.
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    void Move(float x, float y) {
        input.QueueMouseMove(x, y);
        engine.Step(kFrame);
    }
    // Position and button are queued for the same frame, so the pointer is already on target when
    // the button goes down.
    void Press(float x = kCentreX, float y = kCentreY) {
        input.QueueMouseMove(x, y);
        input.QueueMouseButton(0, true);
        engine.Step(kFrame);
    }
    void Release(float x = kCentreX, float y = kCentreY) {
        input.QueueMouseMove(x, y);
        input.QueueMouseButton(0, false);
        engine.Step(kFrame);
    }
    void Tap() {
        Press();
        Release();
    }

    std::filesystem::path dir;
    platform::Engine engine;
    // Must stay declared after the engine: members are initialised in declaration order, and this
    // initialiser uses the engine.
    platform::InputSystem& input = platform::AddEngineServices(engine);
    platform::GameObject* controllerObject = nullptr;
    RecordingController* controller = nullptr;
};

} // namespace widgets_test

// Inline because several test sources include this header, and a plain definition would be
// duplicated at link time.
inline void widgets_test::RecordingController::Reflect(platform::TypeBuilder<RecordingController>&) {}
inline void widgets_test::RecordingPlane::Reflect(platform::TypeBuilder<RecordingPlane>&) {}
