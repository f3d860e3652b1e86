/*
 * Runs the game in an SDL window: builds the window, renderer, fonts, sound, input and GUI, feeds
 * events to the engine and shows each finished frame. Init makes the parts in order of dependence,
 * and Release copes with a half-built set, so Init can call it at the start and after a later step
 * fails. Each frame, PumpEvents offers events to the overlays and the GUI and queues the game's
 * share with the InputSystem; Present then draws the GUI and overlays, takes any screenshot, shows
 * the picture and paces the loop.
 */
#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/sdl/BareX11.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/SdlAudioDevice.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlGameServiceScreen.h"
#include "platform/sdl/SdlGui.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlOverlays.h"
#include "platform/sdl/SdlScreenshot.h"

namespace platform {

std::unique_ptr<Backend> MakeSdlBackend(const SdlOptions& options) { return std::make_unique<SdlBackend>(options); }

SdlBackend::SdlBackend(SdlOptions o) : options(std::move(o)) {}

SdlBackend::~SdlBackend() { Release(); }

// Can be called again: whatever an earlier Init built is released first. Each failure is logged
// and returns false, while missing sound, fonts or PNG support only costs that feature.
bool SdlBackend::Init(Engine& e) {
    Release();
    attached = &e;
    Engine& engine = e;
    // Hints go first because SDL reads them as the matching part starts, for example the render
    // driver when the renderer is created.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1"); // Back arrives as a key, not as quit
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0"); // the accelerometer is a sensor, not pad 0
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    if (!options.renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderDriver.c_str());

    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        const char* display = std::getenv("DISPLAY");
        Log::Error("SDL: no display to open the game window on (DISPLAY=", display ? display : "unset", "): ",
                   SDL_GetError());
        SDL_Quit();
        return false;
    }
    sdlStarted = true;
    // With no display SDL falls back to drivers that draw nowhere; they count only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    bool nowhere = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // A driver that draws nowhere still passes SDL_Init, so without this test the game would run
    // unseen. With SDL_VIDEODRIVER=dummy Init carries on; with the variable unset or empty the
    // same driver ends it here.
    if (nowhere && !(wanted && *wanted)) {
        const char* display = std::getenv("DISPLAY");
        Log::Error("SDL: no display to open the game window on (DISPLAY=", display ? display : "unset",
                   "): only SDL's ", driver, " video driver answered");
        Release();
        return false;
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    int w = std::max(options.width, 160), h = std::max(options.height, 90);
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        Log::Error("SDL: cannot open the game window: ", SDL_GetError());
        Release();
        return false;
    }
    fullscreen = options.fullscreen;
    // A game started in fullscreen has no earlier window to go back to, so leaving fullscreen uses
    // these values: centred, at the requested size.
    windowedX = windowedY = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    windowedW = w;
    windowedH = h;
    SDL_SetWindowMinimumSize(window, 320, 180);

    bool software = options.renderDriver == "software";
    Uint32 rflags = software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
    if (options.vsync) rflags |= SDL_RENDERER_PRESENTVSYNC;
    renderer = SDL_CreateRenderer(window, -1, rflags);
    if (!renderer && !software) {
        Log::Warning("SDL: no hardware renderer (", SDL_GetError(), "); drawing in software");
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        Log::Error("SDL: cannot make a renderer: ", SDL_GetError());
        Release();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::Warning("SDL: PNG support is missing: ", IMG_GetError());
    imageStarted = true;
    if (TTF_Init() != 0) Log::Warning("SDL: no text: ", TTF_GetError());
    else ttfStarted = true;

    // Made before the metrics and the drawer, which both take it by reference; Release uninstalls
    // the metrics and drops the drawer before it frees the fonts.
    fonts = std::make_unique<SdlFonts>(renderer, engine.AssetRoot() / "fonts");
    if (ttfStarted && fonts->Ready()) FontMetrics::Install(std::make_unique<SdlFontMetrics>(*fonts));
    else Log::Warning("SDL: the font ", (engine.AssetRoot() / "fonts").string(), "/", SdlFonts::kDefaultFont,
                      ".ttf did not open; texts will not show and the GUI uses its built-in font");
    drawer = std::make_unique<SdlDrawer>(renderer, *fonts);
    overlays = std::make_unique<SdlOverlays>();

    renderSystem = options.renderSystem;
    // A render system from the options belongs to the caller. Otherwise ownRender owns a new one
    // and the engine gets only a pointer, so Release must remove it from the engine before freeing
    // it.
    if (!renderSystem) {
        ownRender = std::make_unique<RenderSystem>();
        engine.AddSystem(ownRender.get());
        renderSystem = ownRender.get();
    }
    renderSystem->SetBackend(drawer.get());
    // QueueEvents drops input when there is no InputSystem, so one is added unless the game
    // already has its own.
    if (!InputSystem::Current()) engine.Add<InputSystem>();

    audio = std::make_unique<SdlAudioDevice>();
    // The result is not needed: on failure the audio system has been told and the game goes on
    // silently.
    audio->Open(engine.Get<AudioSystem>());

    input = std::make_unique<SdlInput>();
    events.clear();
    input->Open(engine.AssetRoot(), events);
    // Whatever Open reported is queued at once, so the game has it before the first PumpEvents.
    QueueEvents();

    gui = std::make_unique<SdlGui>();
    // A font the text renderer refused (logged above) is damaged: the GUI gets its built-in one instead.
    const bool fontOpened = ttfStarted && fonts->Ready();
    gui->Init(window, renderer,
              fontOpened ? engine.AssetRoot() / "fonts" / (std::string(SdlFonts::kDefaultFont) + ".ttf")
                         : std::filesystem::path{});

    pacer = std::make_unique<FramePacer>();
    if (fullscreen) CoverDisplayIfBare(); // after the renderer, which may have made the window again
    // Calls into input and overlays, so it can run only once both exist; it also fills in the
    // sizes logged below.
    UpdateScreenSize();
    Log::Info("SDL: window ", outputWidth, "x", outputHeight, " pixels, renderer ", info.name ? info.name : "?",
              (info.flags & SDL_RENDERER_ACCELERATED) ? " (hardware)" : " (software)",
              options.vsync ? ", vsync" : "");
    return true;
}

// Moves the gathered events to the InputSystem. Clearing afterwards is needed even without one, or
// old events would pile up and arrive late.
void SdlBackend::QueueEvents() {
    if (InputSystem* in = InputSystem::Current())
        for (InputEvent& e : events) in->Queue(std::move(e));
    events.clear();
}

// Polled after each pump rather than driven by resize events; the comparison with the stored sizes
// stops here when nothing changed.
void SdlBackend::UpdateScreenSize() {
    if (!renderer) return;
    int ow = 0, oh = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    SDL_GetWindowSize(window, &ww, &wh);
    if (ow <= 0 || oh <= 0) return; // minimised: keep the last size
    if (ow == outputWidth && oh == outputHeight && ww == windowWidth && wh == windowHeight) return;
    outputWidth = ow;
    outputHeight = oh;
    windowWidth = ww;
    windowHeight = wh;
    Screen::SetSize(ow, oh);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window);
    // The display's DPI is scaled from window units to output pixels: 96 with a window 1280 wide
    // and an output of 2560 becomes 192.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0 && ww > 0)
        Screen::SetDpi(ddpi * static_cast<float>(ow) / static_cast<float>(ww));
    input->SetScreen(ww, wh, ow, oh);
    overlays->SetScreenSize(ow, oh);
}

void SdlBackend::SetPaused(Engine& engine, bool on) {
    // Several window events can report the same change, such as minimised and then hidden; the
    // engine hears only of real changes.
    if (paused == on) return;
    paused = on;
    if (audio) audio->SetPaused(on);
    engine.ApplicationPause(on); // saves the preferences when pausing
}

void SdlBackend::ReleaseHeld() {
    // Keys and fingers held when the focus went never report their release to us.
    if (InputSystem* in = InputSystem::Current()) {
        for (InputEvent& e : in->State().ReleaseAll()) {
            // Pad buttons, also in their key-code form from JoystickButton0 up, get no made-up
            // release here; the rest goes into events and reaches the game with the next
            // QueueEvents.
            bool pad = e.type == InputEventType::PadButton ||
                       (e.type == InputEventType::Key && e.key >= KeyCode::JoystickButton0);
            if (!pad) events.push_back(std::move(e));
        }
    }
    input->CancelTouches(events);
}

void SdlBackend::ToggleFullscreen() {
    if (!window) return;
    bool on = !fullscreen;
    if (on) {
        // Saved before the switch, while SDL still reports the windowed place and size.
        SDL_GetWindowPosition(window, &windowedX, &windowedY);
        SDL_GetWindowSize(window, &windowedW, &windowedH);
    }
    if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("SDL: cannot switch fullscreen: ", SDL_GetError());
        return;
    }
    // Set only after SDL agreed, so after a failed switch the flag still matches the window and
    // the next toggle tries the same change again.
    fullscreen = on;
    if (on) {
        CoverDisplayIfBare();
    } else {
        // Some drivers leave SDL believing the window still has the display's size.
        SDL_SetWindowSize(window, windowedW, windowedH);
        if (BareX11::Is(window)) SDL_SetWindowPosition(window, windowedX, windowedY);
    }
}

void SdlBackend::CoverDisplayIfBare() {
    // SDL asks the window manager; with none, SDL takes the window for the display's size while it keeps its
    // own, and the picture comes out cropped. The window is then placed by hand.
    SDL_Rect display{};
    // SDL_GetWindowDisplayIndex is negative on failure; the first display is used then.
    if (BareX11::Is(window) && SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &display) == 0)
        BareX11::Place(window, display.x, display.y, display.w, display.h);
}

// Offers an event to its possible takers in a fixed order: application and window state, an open
// ad, the backend's own keys, the game-service screen, presses on overlays, the GUI and last the
// game. The first taker returns, so moving a step changes who wins. Alt+Enter with a full-screen
// ad open, for example, goes to the ad and does not switch fullscreen.
void SdlBackend::HandleEvent(Engine& engine, const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
    // Only noted here; PumpEvents reports it once the event queue has been emptied.
    case SDL_APP_TERMINATING: closed = true; return;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(engine, true); return;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(engine, false); return;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // Every texture is gone with the device; they load again on their next use.
        drawer->Textures().Clear();
        fonts->ClearLines();
        return;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: engine.ApplicationFocus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            ReleaseHeld();
            engine.ApplicationFocus(false);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetPaused(engine, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: SetPaused(engine, false); break;
        default: break;
        }
        return;
    default: break;
    }

    if (overlays->Ads().Handle(e)) return; // the remote's select key and pad buttons close an open ad
    if (e.type == SDL_KEYDOWN) {
        SDL_Keycode k = e.key.keysym.sym;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER))) {
            // Holding the key would flip the window back and forth, so repeats are ignored, yet
            // still kept from the game.
            if (!e.key.repeat) ToggleFullscreen();
            return;
        }
        if (k == SDLK_F12) {
            if (!e.key.repeat) screenshotRequested = true;
            return;
        }
        if ((k == SDLK_ESCAPE || k == SDLK_AC_BACK) && !e.key.repeat && overlays->Back()) return;
    }
    if (e.type == SDL_KEYUP) {
        SDL_Keycode k = e.key.keysym.sym;
        // The game never saw these keys go down, so it does not get their release either.
        if (k == SDLK_F11 || k == SDLK_F12) return;
    }
    if (SdlGameServiceScreen::HandleEvent(e)) return; // its keys and pad buttons close it too
    bool modal = overlays->Modal();
    // SDL also sends a mouse click made from a touch; leaving it out keeps one finger from
    // pressing twice, as the finger branch below handles it.
    if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) {
        // Mouse positions come in window units: x = 400 in a window 1280 wide with an output of
        // 2560 is pixel 800.
        int x = windowWidth > 0 ? e.button.x * outputWidth / windowWidth : e.button.x;
        int y = windowHeight > 0 ? e.button.y * outputHeight / windowHeight : e.button.y;
        if (overlays->Press(x, y)) return;
    }
    if (e.type == SDL_FINGERDOWN) {
        // Finger positions run from 0 to 1 across the window, so 0.5 on an output 2560 wide is
        // pixel 1280.
        int x = static_cast<int>(e.tfinger.x * static_cast<float>(outputWidth));
        int y = static_cast<int>(e.tfinger.y * static_cast<float>(outputHeight));
        if (overlays->Press(x, y)) return;
    }
    if (modal) {
        // The open overlay has the player's hands; the game sees nothing of them.
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_FINGERDOWN:
        case SDL_CONTROLLERBUTTONDOWN: return;
        default: break; // releases and moves still reach the game, so nothing stays held
        }
    }
    if (gui->ProcessEvent(e)) return; // a click or typing in a GUI window
    input->Handle(e, events);
}

bool SdlBackend::PumpEvents(Engine& engine) {
    if (!window) return false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(engine, e);
    // Done before the input is queued, so Screen already has the new size when the game receives
    // this frame's events.
    UpdateScreenSize();
    QueueEvents();
    return !closed && !engine.QuitRequested();
}

// Before Init and after Release there is no pacer, and a plain 60 fps step stands in.
float SdlBackend::FrameDelta() { return pacer ? pacer->Delta() : 1.0f / 60.0f; }

void SdlBackend::Present(Engine& engine) {
    if (!renderer) return;
    gui->Draw();
    overlays->Draw(*drawer); // the services' screens cover everything, as the phone's do
    // Follows the overlays, which still draw text; nothing after this point in the frame does.
    fonts->EndFrame();
    ++presented;
    // Screenshots are read before SDL_RenderPresent, because the back buffer's content is not
    // defined after it.
    if (screenshotRequested) {
        screenshotRequested = false;
        TakeScreenshot();
    }
    // presented is already 1 on the first frame, so a setting of 0 or 1 saves that one and 30
    // saves the thirtieth. The equality makes it happen once, and then the game is asked to quit.
    if (!options.screenshotPath.empty() && presented == std::max(1, options.screenshotFrames)) {
        WriteScreenshot(options.screenshotPath);
        engine.RequestQuit();
    }
    SDL_RenderPresent(renderer);
    // With vsync the present already waited for the display; the target rate may ask for less.
    if (options.pace) pacer->Pace(Time::targetFrameRate());
}

// Returns the path of the saved file, or an empty string when saving failed.
std::string SdlBackend::TakeScreenshot() {
    std::filesystem::path file = NextScreenshotPath(Preferences::Directory(), std::time(nullptr));
    return WriteScreenshot(file.string()) ? file.string() : std::string();
}

bool SdlBackend::WriteScreenshot(const std::string& file) { return SaveScreenshot(renderer, file); }

void SdlBackend::Shutdown(Engine&) { Release(); }

// Frees users before what they use. Each step is guarded and resets its member, so this may run
// after a failed Init, twice in a row or from the destructor.
void SdlBackend::Release() {
    if (gui) gui->Shutdown();
    gui.reset();
    if (input) input->Close();
    input.reset();
    if (audio) audio->Close();
    audio.reset();
    // The render system can outlive this backend, so it must let go of the drawer before the
    // drawer is freed.
    if (renderSystem) renderSystem->SetBackend(nullptr);
    if (ownRender && attached) attached->RemoveSystem(ownRender.get());
    ownRender.reset();
    renderSystem = nullptr;
    if (fonts) FontMetrics::Install(nullptr);
    overlays.reset();
    drawer.reset();
    fonts.reset();
    pacer.reset();
    // Destroying a renderer also frees its textures, so the drawer and fonts that were built on it
    // go first, and the window it draws to goes after it.
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
    if (window) SDL_DestroyWindow(window);
    window = nullptr;
    if (ttfStarted) TTF_Quit();
    ttfStarted = false;
    if (imageStarted) IMG_Quit();
    imageStarted = false;
    if (sdlStarted) SDL_Quit();
    sdlStarted = false;
    // With the sizes at zero, the next Init's UpdateScreenSize sees a change and passes the sizes
    // to the new input and overlays.
    outputWidth = outputHeight = windowWidth = windowHeight = 0;
    closed = paused = screenshotRequested = false;
    presented = 0;
    attached = nullptr;
}

} // namespace platform
