/*
 * Turns immediate-mode GUI calls into resolved controls and passes them to the Do... hooks of a
 * derived class. BeginPass resets the pass state, and a control call made outside a pass reaches
 * no hook. Place gives a control its key and its screen and window-relative rectangles, which the
 * hook then draws or records. Window sets the window state that Place reads while the content
 * callback runs, and it takes that state down again even when the callback throws.
 */
#include "platform/gui/Gui.h"

#include <cassert>

#include "platform/Log.h"
#include "platform/gui/GuiSystem.h"

namespace platform {

Gui* Gui::Active() {
    GuiSystem* s = GuiSystem::Current();
    // HasGui has to be asked first, because GetGui asserts when no Gui is lent.
    return s && s->HasGui() && s->GetGui().InPass() ? &s->GetGui() : nullptr;
}

void Gui::BeginPass() {
    assert(!inPass && "Gui::BeginPass inside a pass: EndPass was not called");
    inPass = true;
    inWindow = false;
    skin = GuiSkin{};
    matrix = GuiMatrix::Identity();
    nextName.clear();
    fields = labels = 0;
    DoBeginPass();
    // The implementation keeps its own copy of the look, so the default has to be pushed here;
    // otherwise a skin set in the previous pass would carry over.
    DoSkin(skin);
}

void Gui::EndPass() {
    if (!inPass) return;
    if (inWindow) {
        DoEndWindow();
        inWindow = false;
    }
    DoEndPass();
    inPass = false;
}

void Gui::SetSkin(const GuiSkin& s) {
    skin = s;
    if (inPass) DoSkin(skin);
}

Gui::Control Gui::Place(const GuiRect& rect, std::string fallbackKey) {
    Control c;
    c.key = nextName.empty() ? std::move(fallbackKey) : std::move(nextName);
    // A moved-from string has an unspecified value, so the clear is what guarantees that a name
    // serves one control.
    nextName.clear();
    if (inWindow) {
        // Window content is laid out from the window's corner, in the same virtual space.
        GuiRect virtualRect{windowRect.x + rect.x, windowRect.y + rect.y, rect.width, rect.height};
        // With scale 2, no offset, a window at (100, 50) and a control at (10, 20) sized 30x10,
        // the virtual corner is (110, 70), the screen rectangle (220, 140, 60, 20) and the local
        // corner (20, 40).
        c.screen = matrix.Apply(virtualRect);
        GuiRect windowScreen = matrix.Apply(windowRect);
        c.local = {c.screen.x - windowScreen.x, c.screen.y - windowScreen.y, c.screen.width, c.screen.height};
        c.inWindow = true;
        c.windowId = windowId;
    } else {
        c.screen = matrix.Apply(rect);
        c.local = c.screen;
    }
    return c;
}

GuiRect Gui::Window(int id, const GuiRect& rect, const std::function<void(int)>& content, std::string_view title) {
    if (!inPass) {
        Log::Error("Gui::Window outside a GUI pass is ignored");
        return rect;
    }
    if (inWindow) {
        Log::Error("Gui::Window inside window ", windowId, " is ignored: windows do not nest");
        return rect;
    }
    // A name still pending is dropped here, so that it does not pass to the first control inside
    // the window.
    nextName.clear();
    inWindow = true;
    windowId = id;
    windowRect = rect;
    DoBeginWindow(id, matrix.Apply(rect), title);
    auto close = [this] {
        // The content may have ended the pass itself, in which case EndPass has already closed the
        // window.
        if (!inWindow) return;
        DoEndWindow();
        inWindow = false;
    };
    try {
        if (content) content(id);
    } catch (...) {
        close(); // keep the implementation's begin/end pairs whole for the rest of the pass
        throw;
    }
    close();
    return rect;
}

void Gui::Label(const GuiRect& rect, std::string_view text) {
    if (!inPass) return;
    DoLabel(Place(rect, "label" + std::to_string(labels++)), text);
}

std::string Gui::TextField(const GuiRect& rect, const std::string& text, int maxLength) {
    std::string shown = ClampToLength(text, maxLength);
    if (!inPass) return shown;
    // The number advances for named fields too: after a named first field, an unnamed second one
    // is "field1".
    return ClampToLength(DoTextField(Place(rect, "field" + std::to_string(fields++)), shown, maxLength), maxLength);
}

bool Gui::Button(const GuiRect& rect, std::string_view text) {
    if (!inPass) return false;
    // Buttons with the same caption share a key unless they are named.
    return DoButton(Place(rect, std::string(text)), text, nullptr);
}

bool Gui::Button(const GuiRect& rect, const GuiTexture& image) {
    if (!inPass) return false;
    return DoButton(Place(rect, "image"), "", &image);
}

std::string Gui::ClampToLength(std::string_view text, int maxLength) {
    if (maxLength <= 0) return std::string(text);
    size_t i = 0;
    int count = 0;
    while (i < text.size() && count < maxLength) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence. For "é!" (C3 A9 21) and maxLength 1, C3
        // >> 5 is 6, so two bytes are taken and "é" comes back whole. A byte that is no valid lead
        // counts as one character.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (i + len > text.size()) break; // a cut sequence at the end is dropped
        i += len;
        ++count;
    }
    return std::string(text.substr(0, i));
}

} // namespace platform
