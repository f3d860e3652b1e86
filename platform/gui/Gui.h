#pragma once
// The immediate-mode GUI that game code draws with from OnGUI: a pass of calls each frame builds
// the controls anew, and the calls answer what the player did (a button's press, a field's text).
// Windows have an id, a rectangle, a title and a content callback whose controls are placed in the
// window's coordinates; the matrix maps every rectangle to the screen; the skin sets the look. The
// drawing is the implementation's (ImGuiGui; HeadlessGui records and is scripted). Main thread only;
// controls only between BeginPass and EndPass, which GuiSystem calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/GuiMatrix.h"
#include "platform/gui/GuiRect.h"
#include "platform/gui/GuiSkin.h"

namespace platform {

// A picture the renderer knows (for ImGui: its texture id), shown instead of a button's caption.
struct GuiTexture {
    uintptr_t id = 0;
    int width = 0;
    int height = 0;
    explicit operator bool() const { return id != 0; }
};

class Gui {
public:
    virtual ~Gui() = default;

    // --- the pass ---
    // Starts with the default skin, the identity matrix and no window.
    void BeginPass();
    // Ends a window left open (by an exception in its content) before ending the pass.
    void EndPass();
    bool InPass() const { return inPass; }
    // The current engine's GUI while its pass runs, or null.
    static Gui* Active();

    // --- state for the controls that follow (until changed or the pass ends) ---
    void SetSkin(const GuiSkin& skin);
    void ResetSkin() { SetSkin(GuiSkin{}); }
    const GuiSkin& Skin() const { return skin; }
    void SetMatrix(const GuiMatrix& m) { matrix = m; }
    const GuiMatrix& Matrix() const { return matrix; }
    // Names the next control: its id for the implementation and for scripts.
    void SetNextControlName(std::string name) { nextName = std::move(name); }

    // --- controls ---
    // Draws a window and runs content(id) for its controls; returns the rectangle (not movable).
    // Windows do not nest.
    GuiRect Window(int id, const GuiRect& rect, const std::function<void(int)>& content, std::string_view title);
    void Label(const GuiRect& rect, std::string_view text);
    // Returns the field's text after this frame's typing, never more than maxLength characters
    // (UTF-8 code points; maxLength <= 0: no limit).
    std::string TextField(const GuiRect& rect, const std::string& text, int maxLength);
    // True in the pass in which the player pressed it.
    bool Button(const GuiRect& rect, std::string_view text);
    // A picture button drawn without a frame.
    bool Button(const GuiRect& rect, const GuiTexture& image);

    // text cut to at most maxLength code points (never inside one); maxLength <= 0 keeps it whole.
    static std::string ClampToLength(std::string_view text, int maxLength);

protected:
    // One control as the implementation gets it: its key (the control's name; else a button's
    // caption, "image", "field<n>" or "label<n>" in pass order), the screen rectangle and, inside a
    // window, the rectangle relative to the window's corner on screen.
    struct Control {
        std::string key;
        GuiRect screen;
        GuiRect local;
        bool inWindow = false;
        int windowId = -1;
    };

    virtual void DoBeginPass() = 0;
    virtual void DoEndPass() = 0;
    virtual void DoSkin(const GuiSkin& /*skin*/) {}
    virtual void DoBeginWindow(int id, const GuiRect& screen, std::string_view title) = 0;
    virtual void DoEndWindow() = 0;
    virtual void DoLabel(const Control& c, std::string_view text) = 0;
    // Returns the edited text; the base class applies maxLength again afterwards.
    virtual std::string DoTextField(const Control& c, const std::string& text, int maxLength) = 0;
    virtual bool DoButton(const Control& c, std::string_view text, const GuiTexture* image) = 0;

    const GuiMatrix& CurrentMatrix() const { return matrix; }

private:
    Control Place(const GuiRect& rect, std::string fallbackKey);

    bool inPass = false;
    bool inWindow = false;
    int windowId = -1;
    GuiRect windowRect; // virtual coordinates
    GuiSkin skin;
    GuiMatrix matrix;
    std::string nextName;
    int fields = 0;
    int labels = 0;
};

} // namespace platform
