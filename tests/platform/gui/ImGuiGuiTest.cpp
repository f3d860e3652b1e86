#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/Engine.h"
#include "platform/gui/ImGuiGui.h"

using namespace platform;

namespace {

// Runs one ImGui frame: the player's mouse, then the pass.
class ImGuiGuiTest : public testing::Test {
protected:
    ImGuiGuiTest() {
        gui.SetDisplaySize(1280, 720);
    }

    // A window at (100, 50) in a space scaled by 2, with two buttons and a field.
    void Pass(float mx, float my, bool down) {
        gui.SetMouse(mx, my, down);
        gui.BeginPass();
        gui.SetMatrix(GuiMatrix::Scale({2, 2, 1}));
        gui.Window(0, {50, 25, 200, 150}, [&](int) {
            okPressed = gui.Button({10, 40, 60, 20}, "OK") || okPressed;
            otherPressed = gui.Button({100, 40, 60, 20}, "Other") || otherPressed;
            text = gui.TextField({10, 80, 150, 20}, text, 5);
            gui.Label({10, 110, 150, 20}, "Sign up");
        }, "Signup");
        gui.EndPass();
    }

    Engine engine; // the clock the pass reads
    ImGuiGui gui;
    bool okPressed = false;
    bool otherPressed = false;
    std::string text;
};

TEST_F(ImGuiGuiTest, AClickAtTheScaledPlacePressesThatButtonOnRelease) {
    // OK sits at ((50 + 10) * 2, (25 + 40) * 2) = (120, 130), 120 x 40 pixels.
    const float x = 180, y = 150;
    Pass(x, y, false);
    Pass(x, y, true);
    EXPECT_FALSE(okPressed);
    EXPECT_TRUE(gui.WantsMouse());
    Pass(x, y, false);
    EXPECT_TRUE(okPressed);
    EXPECT_FALSE(otherPressed);
    EXPECT_GT(gui.LastVertexCount(), 0);
}

TEST_F(ImGuiGuiTest, TypingIntoTheFieldStopsAtItsLength) {
    // The field: ((50 + 10) * 2, (25 + 80) * 2) = (120, 210), 300 x 40 pixels.
    const float x = 200, y = 230;
    Pass(x, y, false);
    Pass(x, y, true);
    Pass(x, y, false);
    gui.AddInputCharacters("abc\xC3\xA9xyz");
    Pass(x, y, false);
    EXPECT_EQ(text, "abc\xC3\xA9x");
}

TEST_F(ImGuiGuiTest, AnExceptionInAWindowLeavesTheFrameWhole) {
    gui.BeginPass();
    EXPECT_THROW(gui.Window(3, {0, 0, 100, 100}, [](int) { throw std::runtime_error("x"); }, "Broken"), std::runtime_error);
    gui.Label({0, 0, 100, 20}, "after");
    gui.EndPass(); // ImGui asserts on an unbalanced window here
    Pass(0, 0, false);
    EXPECT_GT(gui.LastVertexCount(), 0);
}

} // namespace
