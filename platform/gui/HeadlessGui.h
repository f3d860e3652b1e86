#pragma once
// The GUI of the headless backend: records every control of the last pass (screen rectangles,
// texts) and plays a script of the player's hands. Type(control, text) types into a text field and
// Press(control) presses a button, both in the next pass that draws that control (found by its key:
// its name, else a button's caption or "field<n>" in pass order). A step whose control is not drawn
// in the next pass is dropped with a warning, as a player cannot touch what is not on screen.
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/Gui.h"

namespace platform {

class HeadlessGui : public Gui {
public:
    struct Record {
        enum class Kind { Window, Label, TextField, Button };
        Kind kind = Kind::Label;
        std::string key;  // window: its title
        std::string text; // label text, caption, a field's text after the pass's typing, or the title
        GuiRect rect;     // on screen
        int windowId = -1;
        GuiSkin skin;     // in force when drawn
    };

    // Typing appends to the field's text; its maximum length cuts what does not fit.
    void Type(std::string control, std::string text);
    void Press(std::string control);
    size_t PendingSteps() const { return steps.size(); }

    const std::vector<Record>& LastPass() const { return last; }
    // The first control of the last pass with that key, or null.
    const Record* Find(std::string_view key) const;
    int Passes() const { return passes; }

protected:
    void DoBeginPass() override;
    void DoEndPass() override;
    void DoSkin(const GuiSkin& skin) override { current = skin; }
    void DoBeginWindow(int id, const GuiRect& screen, std::string_view title) override;
    void DoEndWindow() override {}
    void DoLabel(const Control& c, std::string_view text) override;
    std::string DoTextField(const Control& c, const std::string& text, int maxLength) override;
    bool DoButton(const Control& c, std::string_view text, const GuiTexture* image) override;

private:
    struct Step {
        bool press = false;
        std::string control;
        std::string text;
        bool used = false;
    };

    std::deque<Step> steps;   // waiting for the next pass
    std::vector<Step> active; // of this pass
    std::vector<Record> building;
    std::vector<Record> last;
    GuiSkin current;
    int passes = 0;
};

} // namespace platform
