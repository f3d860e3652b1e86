#pragma once
// The backend of the real game: an SDL2 window with an SDL_Renderer (hardware when there is one, software
// otherwise), an audio device fed by the engine's mixer, and keyboard, mouse, touch, gamepad and
// accelerometer input. Made by MakeSdlBackend; the application owns it for the whole run, calling Init once,
// then PumpEvents, Engine::Step, Present each frame, then Shutdown (before the engine goes). Main thread only.
// Init joins the engine's render system (or makes one), its InputSystem (or adds one), its AudioSystem
// (which the engine must have) and its GUI system (or adds one), lending it its Gui; Shutdown lets go of
// all of them.
// Game code never sees SDL: this header names SDL types by forward declaration only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Backend.h"
#include "platform/input/InputEvent.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace platform {

struct SdlOptions {
    int width = 1280;            // window size in screen points
    int height = 720;
    bool fullscreen = false;     // desktop fullscreen from the start (F11 and Alt+Enter toggle it)
    bool vsync = true;
    bool pace = true;            // hold frames to the target frame rate; off: as fast as the machine draws
    std::string screenshotPath;  // written after screenshotFrames frames (--frames), then the game is asked to quit
    int screenshotFrames = 1;    // values below 1 mean the first frame
    std::string renderDriver;    // empty: SDL's choice; "software" forces the software renderer
    std::string title = "Nova Raider";
    // The engine's render system when the application made one; else the backend makes and owns one.
    class RenderSystem* renderSystem = nullptr;
};

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options);

class FramePacer;
class InputSystem;
class RenderSystem;
class SdlAudioDevice;
class SdlDrawer;
class SdlFonts;
class SdlGui;
class SdlInput;
class SdlOverlays;

class SdlBackend : public Backend {
public:
    explicit SdlBackend(SdlOptions options);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    bool Init(Engine& engine) override;
    bool PumpEvents(Engine& engine) override;
    float FrameDelta() override;
    void Present(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    // F12's picture: a new PNG in the preferences' directory. Empty when it could not be written.
    std::string TakeScreenshot();
    bool WriteScreenshot(const std::string& file);
    void ToggleFullscreen();
    bool Fullscreen() const { return fullscreen; }
    SDL_Window* Window() const { return window; }
    SDL_Renderer* Renderer() const { return renderer; }
    int FramesPresented() const { return presented; }

private:
    void HandleEvent(Engine& engine, const SDL_Event& e);
    void UpdateScreenSize();
    void SetPaused(Engine& engine, bool paused);
    void CoverDisplayIfBare();
    void ReleaseHeld();
    void QueueEvents();
    void Release();

    SdlOptions options;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool sdlStarted = false;
    bool ttfStarted = false;
    bool imageStarted = false;
    bool closed = false;
    bool fullscreen = false;
    bool paused = false;
    bool screenshotRequested = false;
    int presented = 0;
    int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
    int windowedX = 0, windowedY = 0, windowedW = 0, windowedH = 0; // where fullscreen goes back to
    Engine* attached = nullptr; // between Init and Shutdown
    RenderSystem* renderSystem = nullptr;
    std::unique_ptr<RenderSystem> ownRender;
    std::unique_ptr<SdlAudioDevice> audio;
    std::unique_ptr<SdlInput> input;
    std::unique_ptr<SdlFonts> fonts;
    std::unique_ptr<SdlDrawer> drawer;
    std::unique_ptr<SdlOverlays> overlays;
    std::unique_ptr<SdlGui> gui;
    std::unique_ptr<FramePacer> pacer;
    std::vector<InputEvent> events; // this pump's input, queued to the input system at its end
};

} // namespace platform
