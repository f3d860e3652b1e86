#pragma once
// The game's small GUI windows on Dear ImGui's SDL platform and SDL_Renderer backends: an ImGuiGui lent
// to the engine's GuiSystem (added when the engine has none) while this lives, fed SDL's events. The pass
// runs in the engine's EndFrame like everywhere; its draw data is drawn by Draw() over the game picture
// from Present. Lives between Init and Shutdown, main thread only.
#include <filesystem>
#include <memory>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

class ImGuiGui;

class SdlGui {
public:
    SdlGui();
    ~SdlGui();
    SdlGui(const SdlGui&) = delete;
    SdlGui& operator=(const SdlGui&) = delete;

    // fontFile: the TTF the windows use (ImGui's own font when it cannot be read).
    bool Init(SDL_Window* window, SDL_Renderer* renderer, const std::filesystem::path& fontFile);
    void Shutdown();

    // Feeds ImGui; true when the GUI takes this event from the game (a click on a window, typing in a field).
    bool ProcessEvent(const SDL_Event& e);
    // Draws the last pass (once), if one ran since the previous Draw.
    void Draw();

    ImGuiGui* Gui() const { return gui.get(); }

private:
    std::unique_ptr<ImGuiGui> gui;
    bool lentGui = false; // the engine's GUI system draws with ours between Init and Shutdown
    bool platformReady = false, rendererReady = false;
    bool passReady = false;
};

} // namespace platform
