// The backend in a real window: under a display (Xvfb in CI: tools/window-check.sh) on X11, and without one
// on SDL's offscreen video driver, which draws the same picture into memory.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "HoldXServer.h"
#include "ScopedEnv.h"
#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/gui/GuiClient.h"
#include "platform/gui/GuiSystem.h"
#include "platform/gui/ImGuiGui.h"
#include "platform/render/Camera.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/BareX11.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;
namespace fs = std::filesystem;

using testing_support::HasDisplay;
using testing_support::ScopedEnv;

namespace {

// Runs the real SDL backend through the application's own loop of pumping events, stepping the
// engine and presenting, and checks what comes out: screenshots, log lines, window sizes and calls
// to components. The fixture sets the SDL environment, builds a temporary asset root and owns the
// engine, renderer and backend. Tests build a scene if they need one, call Open, push SDL events
// and run frames. Pause and focus calls are gathered in one static list shared by the whole
// process, so it must be cleared before a test relies on it.
std::vector<std::string>& AppCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes each pause and focus call into the shared list as a word, so a test can compare both the
// calls and their order.
class AppEventProbe : public Component {
    NR_COMPONENT(AppEventProbe, Component)
public:
    void OnApplicationPause(bool p) override { AppCalls().push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { AppCalls().push_back(f ? "focus" : "blur"); }
};
void AppEventProbe::Reflect(TypeBuilder<AppEventProbe>&) {}

// A small window with a caption and a button, as the game's two GUI windows are.
class PanelClient : public GuiClient {
public:
    void OnGUI(Gui& gui) override {
        ++passes;
        gui.Window(7, {20, 20, 180, 90}, [&](int) {
            gui.Label({10, 25, 160, 20}, "Mailing list");
            gui.Button({10, 50, 80, 25}, "Sign up");
        }, "Nova Raider");
    }
    // Counts OnGUI calls. Tests only ask that it is above zero, so nothing depends on how many
    // passes one frame takes.
    int passes = 0;
};

// The environment members come before the engine and backend, so the drivers are chosen before
// anything can start SDL, and are put back only after the backend is gone.
class SdlWindowTest : public ::testing::Test {
protected:
    SdlWindowTest() {
        engine.Add<AudioSystem>(); // the window's sound device plays its mixer
        AppCalls().clear();
        root = fs::temp_directory_path() / ("nr_sdl_window_" + std::to_string(::getpid()));
        fs::create_directories(root / "fonts");
        fs::create_directories(root / "data");
        std::error_code ec;
        // The error code keeps a machine without this font from throwing here; the test then goes
        // on without the file.
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", root / "fonts" / "DejaVuSans.ttf", ec);
        engine.Add<PreferenceStore>(root / "data");
        engine.SetAssetRoot(root);
        // Counts the saves, so a test can see that going to the background causes exactly one.
        engine.onPersist = [this] { ++persisted; };
        engine.AddSystem(&render);
    }
    // The backend goes first because it needs the engine for its shutdown; it is null in tests
    // that never call Open. The render system is a member destroyed before the engine, so it must
    // be taken out of the engine here or the engine would be left holding a dead pointer.
    ~SdlWindowTest() override {
        if (backend) backend->Shutdown(engine);
        engine.RemoveSystem(&render);
        fs::remove_all(root);
    }

    // The options are taken by value, so the fixture's render system can be put in without
    // touching the caller's copy. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void Open(SdlOptions options) {
        options.renderSystem = &render;
        backend = std::make_unique<SdlBackend>(options);
        ASSERT_TRUE(backend->Init(engine));
    }
    // A red square on blue and a white caption.
    void BuildScene() {
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(white, nullptr, 0xffffffffu);
        IMG_SavePNG(white, (root / "white.png").string().c_str());
        SDL_FreeSurface(white);
        Sprite s;
        s.name = "white";
        s.texture = (root / "white.png").string();
        s.textureSize = {8, 8};
        s.rect = {0, 0, 8, 8};
        // 8 pixels at 8 per unit make a sprite one unit wide, which the scale of 2 below turns
        // into a two-unit square.
        s.pixelsPerUnit = 8;
        Sprites::Add(s);
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<Camera>()->backgroundColor = {0, 0, 1, 1};
        GameObject* sq = engine.CreateObject("Square");
        sq->transform().SetLocalScale({2, 2, 1});
        auto* r = sq->AddComponent<SpriteRenderer>();
        r->sprite = SpriteRef("white");
        // The texture is plain white, so this tint alone decides the colour on screen.
        r->color = {1, 0, 0, 1};
        GameObject* label = engine.CreateObject("Label");
        // Three units up, clear of the square, so that the caption's white can be looked for on
        // its own.
        label->transform().SetPosition({0, 3, 0});
        auto* t = label->AddComponent<TextMesh>();
        t->text = "Nova Raider";
        t->characterSize = 3;
        engine.CreateObject("Probe")->AddComponent<AppEventProbe>();
    }
    // Runs frames as the application does; returns how many ran.
    int Run(int maxFrames) {
        int n = 0;
        while (n < maxFrames && backend->PumpEvents(engine)) {
            engine.Step(backend->FrameDelta());
            backend->Present(engine);
            ++n;
            // Asked after Present, so the frame that requests the quit is still drawn and counted.
            // A pump that returns false ends the loop without counting a frame.
            if (engine.QuitRequested()) break;
        }
        return n;
    }
    void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        // The event carries the id of the backend's own window, as a real window event would, so
        // Open must have been called before.
        e.window.windowID = SDL_GetWindowID(backend->Window());
        SDL_PushEvent(&e);
    }
    // Reads the surface as 32-bit pixels, so loaded pictures must be converted to such a format
    // first.
    static SDL_Color PixelOf(SDL_Surface* s, int x, int y) {
        SDL_Color c{};
        SDL_GetRGBA(static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x], s->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
    // Offscreen: the software renderer straight into the window's memory, no GL libraries loaded.
    ScopedEnv videoDriver{"SDL_VIDEODRIVER", HasDisplay() ? std::getenv("SDL_VIDEODRIVER") : "offscreen"};
    // With a display, each variable is given the value it already has, so a driver chosen by the
    // caller stays in force.
    ScopedEnv renderDriver{"SDL_RENDER_DRIVER", HasDisplay() ? std::getenv("SDL_RENDER_DRIVER") : "software"};
    ScopedEnv framebuffer{"SDL_FRAMEBUFFER_ACCELERATION", HasDisplay() ? std::getenv("SDL_FRAMEBUFFER_ACCELERATION") : "0"};
    fs::path root;
    Engine engine;
    RenderSystem render;
    std::unique_ptr<SdlBackend> backend;
    int persisted = 0;
};

TEST_F(SdlWindowTest, WithoutADisplayInitSaysSoAndFails) {
    {
        // The inner scope ends this override before the second half sets its own.
        ScopedEnv driver("SDL_VIDEODRIVER", "nr-no-such-display");
        LogCapture log;
        SdlBackend b(SdlOptions{});
        EXPECT_FALSE(b.Init(engine));
        EXPECT_TRUE(log.Contains("SDL: no display to open the game window on")) << log.Joined();
        // Shutdown must also cope with an Init that failed, here and at the end of the test.
        b.Shutdown(engine);
    }
    // Nothing named and nothing to show on: SDL would fall back to drawing offscreen, which is no window.
    ScopedEnv driver("SDL_VIDEODRIVER", nullptr), display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr);
    LogCapture log;
    SdlBackend b(SdlOptions{});
    // Some machines can open a screen without X11 or Wayland, so success is accepted too, provided
    // the driver is one that really shows a window.
    if (b.Init(engine)) {
        std::string name = SDL_GetCurrentVideoDriver();
        EXPECT_NE(name, "offscreen");
        EXPECT_NE(name, "dummy");
    } else {
        EXPECT_EQ(log.Count("SDL: no display to open the game window on (DISPLAY=unset)"), 1) << log.Joined();
    }
    b.Shutdown(engine);
}

TEST_F(SdlWindowTest, DrawsTheSceneAndWritesTheScreenshotAfterItsFrames) {
    BuildScene();
    SdlOptions o;
    o.width = 320;
    o.height = 180;
    o.screenshotPath = (root / "shot.png").string();
    o.screenshotFrames = 5;
    Open(o);
    // The limit of 100 is never reached: the fifth Present saves the picture and requests the
    // quit, and Run returns 5.
    EXPECT_EQ(Run(100), 5) << "the screenshot frame asks the game to quit";
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_GE(Screen::width(), 320) << "the render output in pixels (more on a high-DPI display)";
    // Checks the 16:9 shape without fixing the scale: 320 * 9 and 180 * 16 are both 2880, and a
    // doubled output doubles both sides.
    EXPECT_EQ(Screen::width() * 9, Screen::height() * 16);
    SDL_Surface* loaded = IMG_Load(o.screenshotPath.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    // A loaded PNG may come in another pixel layout, and PixelOf needs 32 bits a pixel.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    // The centre lies in the red square; the other point is near the bottom left corner, where
    // only the camera's blue is drawn.
    SDL_Color centre = PixelOf(shot, shot->w / 2, shot->h / 2), corner = PixelOf(shot, 2, shot->h - 3);
    EXPECT_GT(centre.r, 200);
    EXPECT_LT(centre.b, 50);
    EXPECT_GT(corner.b, 200);
    EXPECT_LT(corner.r, 50);
    int bright = 0; // the caption's white pixels above the square
    for (int y = 0; y < shot->h / 4; ++y)
        for (int x = 0; x < shot->w; ++x) {
            SDL_Color c = PixelOf(shot, x, y);
            // Red and green must both be high: the blue background has neither and the square has
            // no green, so only the caption's white counts.
            if (c.r > 200 && c.g > 200) ++bright;
        }
    EXPECT_GT(bright, 20) << "the caption shows";
    SDL_FreeSurface(shot);
}

TEST_F(SdlWindowTest, F12PutsAScreenshotInTheDataDirectory) {
    BuildScene();
    Open({});
    Run(2);
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_F12;
    e.key.keysym.scancode = SDL_SCANCODE_F12;
    e.key.windowID = SDL_GetWindowID(backend->Window());
    SDL_PushEvent(&e);
    Run(1);
    std::vector<fs::path> shots;
    for (const auto& f : fs::directory_iterator(root / "data"))
        if (f.path().extension() == ".png") shots.push_back(f.path());
    ASSERT_EQ(shots.size(), 1u);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // the prefix.
    EXPECT_EQ(shots[0].filename().string().rfind("screenshot-", 0), 0u);
}

TEST_F(SdlWindowTest, MinimisingPausesAndSavesFocusChangesReachTheComponents) {
    BuildScene();
    Open({});
    Run(2);
    // Opening the window may already have sent focus calls of its own, so the list and the counter
    // start afresh here.
    AppCalls().clear();
    persisted = 0;
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    Push(SDL_WINDOWEVENT_MINIMIZED);
    Run(1);
    // Both events are pumped in one frame and must arrive in the order they were pushed.
    EXPECT_EQ(AppCalls(), (std::vector<std::string>{"blur", "pause"}));
    EXPECT_EQ(persisted, 1) << "the preferences are saved when the game goes to the background";
    Push(SDL_WINDOWEVENT_MINIMIZED); // already paused: no second call
    Push(SDL_WINDOWEVENT_RESTORED);
    Push(SDL_WINDOWEVENT_FOCUS_GAINED);
    Run(1);
    // The list was not cleared, so the first two entries are the old ones; a second pause for the
    // repeated minimise would show up between them and the resume.
    EXPECT_EQ(AppCalls(), (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(SdlWindowTest, GuiWindowsAreDrawnWithImGuiOverTheGame) {
    BuildScene();
    SdlOptions o;
    o.width = 320;
    o.height = 180;
    o.screenshotPath = (root / "gui.png").string();
    o.screenshotFrames = 4;
    Open(o);
    ASSERT_NE(GuiSystem::Current(), nullptr) << "the backend's GUI system is the current one";
    PanelClient panel;
    GuiSystem::Current()->Register(panel);
    // Stops at the fourth frame, when the screenshot is written and the quit requested.
    Run(10);
    // Casting the address gives null for another kind of Gui, where casting the reference would
    // throw.
    auto* gui = dynamic_cast<ImGuiGui*>(&GuiSystem::Current()->GetGui());
    ASSERT_NE(gui, nullptr);
    EXPECT_GT(panel.passes, 0);
    EXPECT_GT(gui->LastVertexCount(), 0);
    // The panel is a local that was registered by reference, so it is taken out before it goes out
    // of scope.
    GuiSystem::Current()->Unregister(panel);
    SDL_Surface* loaded = IMG_Load(o.screenshotPath.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    float sx = static_cast<float>(shot->w) / 320.0f; // window points to pixels
    // The panel spans x 20 to 200 and y 20 to 110 in points, so (100, 40) is inside it and (280,
    // 20) is to its right.
    SDL_Color inside = PixelOf(shot, static_cast<int>(100 * sx), static_cast<int>(40 * sx));
    SDL_Color outside = PixelOf(shot, static_cast<int>(280 * sx), static_cast<int>(20 * sx));
    EXPECT_GT(outside.b, 200) << "the camera's blue beside the window";
    EXPECT_FALSE(inside.r == outside.r && inside.g == outside.g && inside.b == outside.b) << "the window covers the blue";
    SDL_FreeSurface(shot);
}

TEST_F(SdlWindowTest, ADamagedFontFallsBackToTheBuiltInOneAndThePlayGoesOn) {
    // Replaces the font before Open, with bytes that are no TrueType file. The stream creates the
    // file if the fixture could not copy one.
    std::ofstream(root / "fonts" / "DejaVuSans.ttf", std::ios::binary | std::ios::trunc) << std::string(4096, 'x');
    BuildScene();
    // The capture starts before Open, so that messages logged while the backend loads its fonts
    // are caught too.
    LogCapture log;
    Open({});
    PanelClient panel;
    GuiSystem::Current()->Register(panel);
    EXPECT_EQ(Run(5), 5);
    EXPECT_GT(panel.passes, 0) << "the GUI draws with its own font";
    GuiSystem::Current()->Unregister(panel);
    EXPECT_TRUE(log.Contains("the GUI uses its built-in font")) << log.Joined();
}

TEST_F(SdlWindowTest, ClosingTheWindowEndsThePump) {
    Open({});
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    // The pump is called directly, since its false return is what ends the application's loop.
    EXPECT_FALSE(backend->PumpEvents(engine));
}

TEST_F(SdlWindowTest, FullscreenTogglesBackAndForth) {
    Open({});
    EXPECT_FALSE(backend->Fullscreen());
    backend->ToggleFullscreen();
    EXPECT_TRUE(backend->Fullscreen());
    EXPECT_TRUE(SDL_GetWindowFlags(backend->Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    Run(2); // and frames go on at the new size
    backend->ToggleFullscreen();
    EXPECT_FALSE(backend->Fullscreen());
}

// Under a bare X server (Xvfb in CI has no window manager) nobody answers the fullscreen request; whatever the
// display, the picture must be the size the window really is, there and back, and when opened fullscreen.
TEST_F(SdlWindowTest, FullscreenCoversTheDisplayAndGoesBackToTheWindowSize) {
    for (bool openFullscreen : {false, true}) {
        SCOPED_TRACE(openFullscreen ? "opened fullscreen" : "opened in a window");
        // On the second pass the first backend is still open, and it must be shut down with the
        // engine before Open replaces it.
        if (backend) backend->Shutdown(engine);
        SdlOptions o;
        o.width = 640;
        o.height = 360;
        o.fullscreen = openFullscreen;
        Open(o);
        Run(2);
        SDL_Window* w = backend->Window();
        SDL_Rect display{};
        // SDL answers a negative index when it cannot tell the window's display; the first display
        // is used then.
        ASSERT_EQ(SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(w), 0), &display), 0) << SDL_GetError();
        ASSERT_NE(display.w, 640) << "the display must differ from the window to show anything";
        int pw = 0, ph = 0;
        SDL_GetWindowSize(w, &pw, &ph);
        // Measured once from the window as opened, for instance 1 on an ordinary display and 2
        // where each point is two pixels. The sizes expected after each toggle are scaled by it.
        const float pixelsPerPoint = static_cast<float>(Screen::width()) / static_cast<float>(pw);
        bool on = openFullscreen;
        // Round 0 checks the state as opened and the next three each toggle first, so a window
        // goes windowed, fullscreen, windowed, fullscreen, and the other pass runs the reverse.
        for (int toggles = 0; toggles < 4; ++toggles) {
            if (toggles > 0) {
                backend->ToggleFullscreen();
                on = !on;
            }
            // A few frames let the size change reach the backend and Screen before they are
            // compared.
            Run(3);
            const int width = on ? display.w : 640, height = on ? display.h : 360;
            SCOPED_TRACE(on ? "fullscreen" : "windowed");
            EXPECT_EQ(backend->Fullscreen(), on);
            int ww = 0, wh = 0, rw = 0, rh = 0;
            SDL_GetWindowSize(w, &ww, &wh);
            EXPECT_EQ(ww, width);
            EXPECT_EQ(wh, height);
            EXPECT_EQ(Screen::width(), static_cast<int>(static_cast<float>(width) * pixelsPerPoint));
            EXPECT_EQ(Screen::height(), static_cast<int>(static_cast<float>(height) * pixelsPerPoint));
            // SDL's own idea of the size could differ from the server's, so both are compared;
            // where RealSize returns false this part is skipped.
            if (BareX11::RealSize(w, rw, rh)) {
                EXPECT_EQ(rw, width) << "the X server's window";
                EXPECT_EQ(rh, height) << "the X server's window";
            }
        }
    }
}

} // namespace
