/*
 * Puts a button into an engine with a headless GUI and checks which callbacks a press runs and
 * what gets logged. A step before the press lets the button draw its control, and a step after it
 * lets the button see the press. Callbacks write the name of their object into a shared call list,
 * which the fixture clears for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/HeadlessGui.h"
#include "widgets/GGUIButton.h"

using namespace platform;
using testing_support::Calls;

namespace {

class Unpauser : public Component {
    NR_COMPONENT(Unpauser, Component)
public:
    void Unpause() { Calls().push_back(gameObject().name + ".Unpause"); }
};
// Nothing is registered here because the tests bind Unpause by member pointer, not by message
// name.
void Unpauser::Reflect(TypeBuilder<Unpauser>&) {}

class GGUIButtonTest : public ::testing::Test {
protected:
    GGUIButtonTest() { Calls().clear(); }
    Engine engine;
    HeadlessGui gui;
    // Declared last because it needs both members above, and members are built in order of
    // declaration.
    GuiSystem& system = engine.Add<GuiSystem>(&gui);
};

TEST_F(GGUIButtonTest, APressCallsEveryCallbackInOrderAndUnsubscribeRemovesTheLastEqualOne) {
    GameObject* o = engine.CreateObject("UnpauseButton");
    auto* button = o->AddComponent<GGUIButton>();
    button->position = {10, 20, 200, 60};
    auto* a = engine.CreateObject("A")->AddComponent<Unpauser>();
    auto* b = engine.CreateObject("B")->AddComponent<Unpauser>();
    const auto ca = GGUiButtonEvent::Bind<&Unpauser::Unpause>(a);
    const auto cb = GGUiButtonEvent::Bind<&Unpauser::Unpause>(b);
    button->Subscribe(ca);
    button->Subscribe(cb);
    button->Subscribe(ca);
    // The list is A, B, A. Dropping the last A leaves A, B; dropping the first would leave B, A
    // and fail the order check below.
    button->Unsubscribe(ca);
    engine.Step(0.02f);
    const auto* control = gui.Find("GGUIButton");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->rect, (GuiRect{10, 20, 200, 60}));

    LogCapture log;
    gui.Press("GGUIButton");
    engine.Step(0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.Unpause", "B.Unpause"}));
    EXPECT_TRUE(log.Has("GGUIButton UnpauseButton onMouseDown"));
    EXPECT_TRUE(log.Has("calling OnMouseDownDelegate"));
}

TEST_F(GGUIButtonTest, WithoutCallbacksAPressIsOnlyLogged) {
    engine.CreateObject("Lonely")->AddComponent<GGUIButton>();
    engine.Step(0.02f);
    LogCapture log;
    gui.Press("GGUIButton");
    engine.Step(0.02f);
    EXPECT_TRUE(log.Has("GGUIButton Lonely onMouseDown"));
    EXPECT_FALSE(log.Contains("calling OnMouseDownDelegate"));
}

} // namespace
