/*
 * Drives mouse and touch input through a running engine and checks which pointer callbacks reach
 * an object. The fixture places one button in the view of a camera that covers half the screen.
 * The tests queue input, step the engine so its systems process it, then check the shared call
 * record, where both the calls and their order count.
 */
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace platform;
using testing_support::Calls;

namespace {

class Pressable : public Component {
    NR_COMPONENT(Pressable, Component)
public:
    void OnMouseDown() override { Calls().push_back(gameObject().name + ".Down"); }
    void OnMouseDrag() override { Calls().push_back(gameObject().name + ".Drag"); }
    void OnMouseUp() override { Calls().push_back(gameObject().name + ".Up"); }
};
void Pressable::Reflect(TypeBuilder<Pressable>&) {}

class PointerTest : public ::testing::Test {
protected:
    PointerTest() {
        engine.Add<PhysicsSystem>(); // after the input service
        Calls().clear();
        Screen::SetSize(800, 400);
        engine.AddSystem(&pointer);
        // A camera drawing the right half of the screen, 5 units high, centred on the origin.
        GameObject* cam = engine.CreateObject("GUICamera");
        cam->transform().SetPosition({0, 0, -10});
        auto* c = cam->AddComponent<Camera>();
        // Half-height 2.5 over a viewport of 400 x 400 pixels gives 80 pixels a unit, so the 1 x 1
        // button covers x 560 to 640 and y 160 to 240 on the screen.
        c->orthographicSize = 2.5f;
        c->rect = {0.5f, 0, 0.5f, 1};
        button = engine.CreateObject("Button");
        button->AddComponent<BoxCollider2D>()->size = {1, 1};
        button->AddComponent<Pressable>();
        engine.Step(0.02f);
    }
    ~PointerTest() override {
        // The engine holds the address of pointer, which is destroyed before engine because it is
        // declared later, so it has to be taken out here.
        engine.RemoveSystem(&pointer);
    }
    void Press(float x, float y, bool down) {
        input.QueueMouseMove(x, y);
        input.QueueMouseButton(0, down);
        engine.Step(0.02f);
    }
    Engine engine;
    // Added during member initialisation, so it is in the engine before the constructor body adds
    // physics and the pointer system.
    InputSystem& input = engine.Add<InputSystem>();
    PointerSystem pointer;
    GameObject* button;
};

TEST_F(PointerTest, PressDragAndReleaseGoToTheCapturedObjectThroughTheViewport) {
    Press(600, 200, true); // the centre of the right half: the origin of the camera's view
    input.QueueMouseMove(790, 390); // dragged off the button: still captured
    engine.Step(0.02f);
    Press(790, 390, false);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Button.Down", "Button.Drag", "Button.Up"}));
}

TEST_F(PointerTest, APressOutsideTheViewportOrOffTheColliderHitsNothing) {
    Press(200, 200, true); // the left half: no camera draws there
    Press(200, 200, false);
    // 100 and 150 pixels from the viewport's centre are 1.25 and 1.875 units, past the button's
    // half-unit edges.
    Press(700, 350, true); // inside the viewport, off the button
    Press(700, 350, false);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(PointerSystem::HitTest({600, 200}), button);
}

TEST_F(PointerTest, AFingerPressesLikeTheMouse) {
    input.QueueTouch(7, 600, 200, TouchPhase::Began);
    engine.Step(0.02f);
    input.QueueTouch(7, 610, 200, TouchPhase::Moved);
    engine.Step(0.02f);
    input.QueueTouch(7, 610, 200, TouchPhase::Ended);
    engine.Step(0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Button.Down", "Button.Drag", "Button.Up"}));
}

} // namespace
