/*
 * Ties one ImGui context to an SDL window and renderer. Init creates the context, starts the
 * platform backend and then the renderer backend, and lends the GUI to the engine's GuiSystem;
 * Shutdown undoes these steps in reverse. The render hook raises passReady when a pass ends, and
 * Draw lowers it again, so a pass is drawn at most once. ImGui works on a global current context,
 * so the methods select this one before they call into it.
 */
#include "platform/sdl/SdlGui.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>

#include <fstream>
#include <string_view>

#include "platform/Log.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/ImGuiGui.h"

namespace platform {

namespace {

constexpr float kFontPixels = 18;

// A single TrueType or OpenType font by its first four bytes: the forms ImGui's rasteriser opens.
bool LooksLikeAFont(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char tag[4] = {};
    // A file shorter than four bytes fails here and counts as no font.
    if (!in.read(tag, 4)) return false;
    const std::string_view t(tag, 4);
    // The length is given for tags with zero bytes, since a plain literal would end at the first
    // zero.
    return t == std::string_view("\0\1\0\0", 4) || t == "true" || t == "OTTO" || t == "typ1" ||
           t == std::string_view("1\0\0\0", 4);
}

void MakeCurrent(const ImGuiGui& g) { ImGui::SetCurrentContext(static_cast<ImGuiContext*>(g.Context())); }

} // namespace

SdlGui::SdlGui() = default;

SdlGui::~SdlGui() { Shutdown(); }

bool SdlGui::Init(SDL_Window* window, SDL_Renderer* renderer, const std::filesystem::path& fontFile) {
    // A second Init starts afresh: the old GUI is taken back and its backends stopped first.
    Shutdown();
    ImGuiGui::Hooks hooks;
    hooks.newFrame = [] {
        ImGui_ImplSDLRenderer_NewFrame();
        ImGui_ImplSDL2_NewFrame();
    };
    // Only notes that the pass is done; the drawing waits for Draw. The hook holds this object's
    // address.
    hooks.render = [this] { passReady = true; };
    gui = std::make_unique<ImGuiGui>(std::move(hooks));
    MakeCurrent(*gui);
    std::error_code ec;
    if (!fontFile.empty() && std::filesystem::is_regular_file(fontFile, ec)) {
        ImFontConfig config;
        config.OversampleH = 2;
        // ImGui asserts at its first frame on a file that is no font, so the file's tag is checked first.
        if (!LooksLikeAFont(fontFile) ||
            !ImGui::GetIO().Fonts->AddFontFromFileTTF(fontFile.string().c_str(), kFontPixels, &config))
            Log::Warning("SDL GUI: cannot read the font ", fontFile.string(), "; using ImGui's own");
    }
    // One flag per backend, so that when the renderer backend fails, Shutdown still stops the
    // platform one.
    platformReady = ImGui_ImplSDL2_InitForSDLRenderer(window);
    rendererReady = platformReady && ImGui_ImplSDLRenderer_Init(renderer);
    if (!rendererReady) {
        Log::Error("SDL GUI: the ImGui backends did not start; the GUI windows will not show");
        Shutdown();
        return false;
    }
    GuiSystem* system = GuiSystem::Current();
    if (!system) system = &Engine::Current().Add<GuiSystem>();
    system->SetGui(gui.get());
    lentGui = true;
    return true;
}

void SdlGui::Shutdown() {
    // Takes the GUI back only if the system still holds ours, so one set by someone else in the
    // meantime stays.
    if (lentGui)
        if (GuiSystem* system = GuiSystem::Current(); system && system->HasGui() && &system->GetGui() == gui.get())
            system->SetGui(nullptr);
    lentGui = false;
    if (gui) {
        // The backends must stop before gui.reset(), while their context still exists.
        MakeCurrent(*gui);
        if (rendererReady) ImGui_ImplSDLRenderer_Shutdown();
        if (platformReady) ImGui_ImplSDL2_Shutdown();
    }
    rendererReady = platformReady = passReady = false;
    gui.reset();
}

bool SdlGui::ProcessEvent(const SDL_Event& e) {
    if (!gui) return false;
    MakeCurrent(*gui);
    ImGui_ImplSDL2_ProcessEvent(&e);
    // Releases always reach the game too, so nothing it saw pressed stays held.
    switch (e.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEWHEEL: return gui->WantsMouse();
    case SDL_KEYDOWN:
    case SDL_TEXTINPUT: return gui->WantsKeyboard();
    default: return false;
    }
}

void SdlGui::Draw() {
    if (!gui || !passReady) return;
    passReady = false;
    MakeCurrent(*gui);
    if (ImDrawData* data = ImGui::GetDrawData()) ImGui_ImplSDLRenderer_RenderDrawData(data);
}

} // namespace platform
