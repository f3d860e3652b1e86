#pragma once
// The GUI drawn with Dear ImGui. Owns one ImGui context for its lifetime; each pass is one ImGui
// frame (NewFrame ... Render). The SDL backend passes hooks: newFrame runs its platform and renderer
// NewFrame (display size, input, font texture) and render draws ImGui's draw data after Render; it
// sets up its ImGui backends against Context(). Without hooks (tests, tools) the display size and
// mouse are set here and the font atlas is built on the CPU. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "platform/gui/Gui.h"

namespace platform {

class ImGuiGui : public Gui {
public:
    struct Hooks {
        std::function<void()> newFrame;
        std::function<void()> render;
    };

    explicit ImGuiGui(Hooks hooks = {});
    ~ImGuiGui() override;
    ImGuiGui(const ImGuiGui&) = delete;
    ImGuiGui& operator=(const ImGuiGui&) = delete;

    // The ImGuiContext* of this GUI, for the backend's ImGui setup.
    void* Context() const { return context; }
    // Whether the GUI takes the mouse or keyboard this frame (the game should then ignore them).
    bool WantsMouse() const;
    bool WantsKeyboard() const;
    // Vertices of the last pass's draw data.
    int LastVertexCount() const { return vertexCount; }

    // Without a newFrame hook: the screen in pixels and the player's input for the next pass.
    void SetDisplaySize(float width, float height);
    void SetMouse(float x, float y, bool leftDown);
    void AddInputCharacters(std::string_view utf8);

protected:
    void DoBeginPass() override;
    void DoEndPass() override;
    void DoSkin(const GuiSkin& skin) override;
    void DoBeginWindow(int id, const GuiRect& screen, std::string_view title) override;
    void DoEndWindow() override;
    void DoLabel(const Control& c, std::string_view text) override;
    std::string DoTextField(const Control& c, const std::string& text, int maxLength) override;
    bool DoButton(const Control& c, std::string_view text, const GuiTexture* image) override;

private:
    void MakeCurrent() const;
    void Position(const Control& c);

    void* context = nullptr;
    Hooks hooks;
    float displayWidth = 1280;
    float displayHeight = 720;
    bool fontsBuilt = false;
    bool hostOpen = false;   // the screen-wide window that carries controls outside any window
    bool windowOpen = false;
    int vertexCount = 0;
};

} // namespace platform
