/*
 * Drives GUI passes without a display and checks what clients drew. Components and plain clients
 * register with GuiSystem, an engine frame calls their OnGUI, and HeadlessGui keeps the drawn
 * controls so that a test can look them up by name. Type and Press queue steps for a coming pass,
 * so a test queues first, runs a frame and then reads the result. The last test calls the text
 * clamp directly, with no engine.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/HeadlessGui.h"

using namespace platform;

namespace {

// The mailing-list window as a screen draws it: laid out in a 500 x 300 space scaled to the screen.
class SignupWindow : public Component, public GuiClient {
    NR_COMPONENT(SignupWindow, Component)
public:
    void OnEnable() override {
        // Passing the component as owner ties the client to it: the system skips the client while
        // the owner is disabled and drops it once the owner is gone.
        if (auto* g = GuiSystem::Current()) g->Register(*this, this);
    }
    void OnDisable() override {
        if (auto* g = GuiSystem::Current()) g->Unregister(*this);
    }
    void OnGUI(Gui& gui) override {
        ++passes;
        // The matrix found on entry is put back below, so this window's scale does not carry over
        // to whatever draws later in the pass.
        GuiMatrix saved = gui.Matrix();
        gui.SetMatrix(GuiMatrix::Scale({1280.0f / 500, 720.0f / 300, 1}));
        // The x is 250 - 150 = 100, which centres the 300 wide window in the 500 wide space.
        // Scaled by 2.56 and 2.4, it covers (256, 24), 768 x 600 on the screen.
        if (show) gui.Window(0, {500.0f / 2 - 300.0f / 2, 10, 300, 250}, [this](int id) { Content(id); }, "Signup");
        gui.SetMatrix(saved);
    }
    // Coordinates here are relative to the window's corner. The callback gets just an id, so the
    // Gui comes from Active(), which is dereferenced unchecked: call this from inside a pass.
    void Content(int /*windowId*/) {
        Gui& gui = *Gui::Active();
        const float w = 300, h = 250;
        gui.Label({30, 30, w - 60, 80}, "Sign up to our mailing list.");
        // The field returns the new text, which must be stored again. It comes before the buttons
        // so that text typed in this pass is already in email when the press below sends it.
        email = gui.TextField({(w - 250) / 2, 100, 250, 30}, email, 30);
        if (gui.Button({(w - 150) / 2, h - 120, 150, 30}, "Cancel")) show = false;
        if (gui.Button({(w - 150) / 2, h - 70, 150, 30}, "Sign me up!")) {
            // The window is already being drawn, so this takes effect in the next pass.
            show = false;
            sent.push_back(email);
        }
    }

    bool show = true;
    std::string email;
    std::vector<std::string> sent;
    int passes = 0;
};

void SignupWindow::Reflect(TypeBuilder<SignupWindow>& /*b*/) {}

// Registers with its owner and never unregisters.
class Forgetful : public Component, public GuiClient {
    NR_COMPONENT(Forgetful, Component)
public:
    void OnEnable() override {
        if (auto* g = GuiSystem::Current()) g->Register(*this, this);
    }
    void OnGUI(Gui&) override { ++passes; }
    int passes = 0;
};

void Forgetful::Reflect(TypeBuilder<Forgetful>& /*b*/) {}

class GuiPassTest : public testing::Test {
protected:
    GuiPassTest() {}
    // The engine takes over the component; the returned pointer is borrowed and lasts as long as
    // the component does.
    SignupWindow* AddWindow() {
        GameObject* o = engine.CreateObject("Screen");
        return static_cast<SignupWindow*>(engine.AddComponent(*o, std::make_unique<SignupWindow>()));
    }
    Forgetful* AddForgetful() {
        GameObject* o = engine.CreateObject("Other");
        return static_cast<Forgetful*>(engine.AddComponent(*o, std::make_unique<Forgetful>()));
    }
    void Frames(int n) { engine.Run(n, 0.02f); }

    Engine engine;
    HeadlessGui gui;
    // Members are built in the order they are declared, and this initializer uses engine and gui,
    // so both must stay above it.
    GuiSystem& system = engine.Add<GuiSystem>(&gui);
};

TEST_F(GuiPassTest, AScriptedPlayerFillsTheFieldAndPressesTheButton) {
    SignupWindow* w = AddWindow();
    Frames(1);
    const auto* window = gui.Find("Signup");
    ASSERT_NE(window, nullptr);
    const float sx = 1280.0f / 500, sy = 720.0f / 300;
    EXPECT_EQ(window->rect, (GuiRect{100 * sx, 10 * sy, 300 * sx, 250 * sy}));
    const auto* field = gui.Find("field0");
    ASSERT_NE(field, nullptr);
    // The window's corner plus the field's place inside it: 100 + 25 = 125 across and 10 + 100 =
    // 110 down, then scaled.
    EXPECT_EQ(field->rect, (GuiRect{125 * sx, 110 * sy, 250 * sx, 30 * sy}));

    // Typed and pressed in the same pass: the button sees the typed text, as a player's would.
    gui.Type("field0", "zed@example.com");
    gui.Press("Sign me up!");
    // Type and Press have merely queued their steps; the component changes when the next pass
    // runs.
    EXPECT_EQ(w->email, "");
    Frames(1);
    EXPECT_EQ(w->email, "zed@example.com");
    EXPECT_EQ(w->sent, (std::vector<std::string>{"zed@example.com"}));
    Frames(1);
    EXPECT_EQ(gui.Find("Signup"), nullptr) << "the window closed itself";
    EXPECT_EQ(gui.PendingSteps(), 0u);
}

TEST_F(GuiPassTest, TheFieldNeverHoldsMoreThanItsMaximumLength) {
    SignupWindow* w = AddWindow();
    gui.Type("field0", std::string(25, 'a'));
    gui.Type("field0", std::string(25, 'b'));
    Frames(1);
    // Typing appends, so the two runs make 50 characters and the cap of 30 leaves 25 a's and 5
    // b's.
    EXPECT_EQ(w->email, std::string(25, 'a') + std::string(5, 'b'));
    gui.Type("field0", "c");
    Frames(1);
    EXPECT_EQ(w->email.size(), 30u);

    // The cap counts characters, not bytes; a value set in code is capped as well.
    w->email.clear();
    std::string accents;
    for (int i = 0; i < 40; ++i) accents += "\xC3\xA9";
    gui.Type("field0", accents);
    Frames(1);
    // The typed character takes two bytes, so the 30 that are kept out of 40 fill 60 bytes.
    EXPECT_EQ(w->email.size(), 60u);
    w->email = std::string(50, 'x');
    Frames(1);
    EXPECT_EQ(w->email, std::string(30, 'x'));
}

TEST_F(GuiPassTest, StepsForControlsThatAreNotDrawnAreDropped) {
    SignupWindow* w = AddWindow();
    w->show = false;
    LogCapture log;
    gui.Press("Sign me up!");
    Frames(1);
    EXPECT_TRUE(log.Contains("HeadlessGui: no button 'Sign me up!' in this pass"));
    w->show = true;
    Frames(1);
    EXPECT_TRUE(w->sent.empty()) << "a dropped press does not come back";
}

TEST_F(GuiPassTest, OnlyLiveEnabledClientsDraw) {
    SignupWindow* a = AddWindow();
    Forgetful* b = AddForgetful();
    Frames(1);
    EXPECT_EQ(a->passes, 1);
    EXPECT_EQ(b->passes, 1);
    a->SetEnabled(false);
    b->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(a->passes, 1);
    EXPECT_EQ(b->passes, 1) << "a disabled owner is skipped even while registered";
    // Enabling registers the client again while it is still on the list. One more pass, not two,
    // shows that it is not drawn twice.
    b->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(b->passes, 2);

    // A client that never unregisters is dropped once its component is gone, never called freed.
    engine.Destroy(&b->gameObject());
    Frames(1);
    // The first window took itself off the list when it was disabled, so this count covers both
    // clients.
    EXPECT_EQ(system.ClientCount(), 0u);
}

TEST_F(GuiPassTest, AThrowingWindowIsClosedAndTheOthersStillDraw) {
    struct Throwing : GuiClient {
        void OnGUI(Gui& gui) override {
            gui.Window(1, {0, 0, 100, 100}, [](int) { throw std::runtime_error("bad layout"); }, "Broken");
        }
    } throwing;
    struct After : GuiClient {
        void OnGUI(Gui& gui) override { gui.Window(2, {0, 0, 50, 50}, [&](int) { gui.Label({1, 1, 10, 10}, "ok"); }, "Fine"); }
    } after;
    // The throwing client is registered ahead of the other, whose window would open inside the
    // broken one if that were left open.
    system.Register(throwing);
    system.Register(after);
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("GuiSystem: OnGUI threw: bad layout"));
    ASSERT_NE(gui.Find("label0"), nullptr);
    EXPECT_EQ(gui.Find("label0")->windowId, 2);
    EXPECT_FALSE(log.Contains("do not nest"));
    // These clients have no owner and live on the stack, while the system outlasts this function,
    // so they must be removed by hand.
    system.Unregister(throwing);
    system.Unregister(after);
}

TEST_F(GuiPassTest, SkinAndMatrixLastUntilThePassEnds) {
    struct Skinned : GuiClient {
        void OnGUI(Gui& gui) override {
            if (first) {
                GuiSkin s;
                s.fontScale = 2;
                gui.SetSkin(s);
                gui.SetMatrix({{2, 2}, {10, 0}});
            }
            // A button with a texture has no caption to be found by; the name set here goes to the
            // next control.
            gui.SetNextControlName("Unpause");
            gui.Button({0, 0, 100, 50}, GuiTexture{7, 16, 16});
            first = false;
        }
        bool first = true;
    } client;
    system.Register(client);
    gui.Press("Unpause");
    Frames(1);
    const auto* b = gui.Find("Unpause");
    ASSERT_NE(b, nullptr);
    // Doubled and then moved by 10 across: x is 0 * 2 + 10 = 10, and 100 x 50 becomes 200 x 100.
    EXPECT_EQ(b->rect, (GuiRect{10, 0, 200, 100}));
    EXPECT_FLOAT_EQ(b->skin.fontScale, 2);
    Frames(1);
    b = gui.Find("Unpause");
    EXPECT_EQ(b->rect, (GuiRect{0, 0, 100, 50})) << "the next pass starts from the identity";
    EXPECT_FLOAT_EQ(b->skin.fontScale, 1);
    system.Unregister(client);
}

TEST(GuiTextTest, ClampCountsCodePointsAndNeverSplitsOne) {
    struct Case {
        std::string text;
        int max;
        std::string expected;
    };
    // A maximum of 0 means no limit. The literal before "b" is split because a hex escape would
    // otherwise take the b as a further digit.
    const std::vector<Case> cases = {
        {"abcdef", 3, "abc"},
        {"abc", 30, "abc"},
        {"abc", 0, "abc"},
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\xC3\xA9"},
        {"a\xE2\x82\xAC" "b", 2, "a\xE2\x82\xAC"},
        {"ab\xE2\x82", 5, "ab"}, // a cut sequence at the end goes
        {"\xF0\x9F\x9A\x80x", 1, "\xF0\x9F\x9A\x80"},
    };
    for (const auto& c : cases) EXPECT_EQ(Gui::ClampToLength(c.text, c.max), c.expected) << c.text << " / " << c.max;
}

} // namespace
