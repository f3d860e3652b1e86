// The level in every window shape, resized during play: the HUD keeps to the screen and its safe area
// and to the band above the play field, the background covers the view, the ship's moveArea is the
// visible area minus the top band, and holding a direction keeps the ship's centre inside it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "generated/RegisterFolders.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/ZARPlayer.h"
#include "platform/Engine.h"
#include "platform/setup/EngineServices.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenAnchor.h"
#include "platform/render/StyledText.h"
#include "progress/LevelManager.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// In world units, measured down from the top edge of the camera's view. Two tests use it: one
// turns it into a screen height the HUD must stay above, the other subtracts it from the top of
// the ship's area.
constexpr float kTopBand = 2.5f;
constexpr const char* kHud[] = {"Stats/HealthBar", "Stats/ShieldBar", "Stats/Level", "Stats/Score"};
constexpr const char* kBackdrops[] = {"Background/DeepSpace", "Background/Nebula", "Background/NearStars"};

struct Shape {
    const char* name;
    int width, height;
    // In pixels, with y growing upward from the bottom of the screen.
    Rect safe;  // width 0: the whole screen
};
// GoogleTest finds this by argument-dependent lookup and prints the shape's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }

class WindowShapeTest : public ::testing::TestWithParam<Shape> {
protected:
    // The order matters. The asset root is set before the input and physics settings are loaded
    // from it, the systems are added and the backend started before the scene loads, and levelNo
    // is set before GameScene is built. The process id in the folder name keeps test processes
    // that run side by side out of each other's preferences, and the fixed seed makes the random
    // numbers start the same in each run.
    WindowShapeTest() {
        dir = fs::temp_directory_path() / ("nr_shapes_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        Log::SetStderr(false);
        GameEventManager::ResetForTests();
        Random::Seed(7);
        engine.Add<PreferenceStore>(dir);
        engine.SetAssetRoot(NR_BUILT_ASSETS);
        RegisterFolders();
        input = &AddEngineServices(engine, {InputSettings::Load(engine.AssetRoot() / InputSettings::kProjectFile)});
        Physics2D::LoadSettings(engine.AssetRoot() / "settings" / "physics.json");
        engine.AddSystem(&pointer);
        engine.AddSystem(&render);
        backend.Init(engine);
        LevelManager::levelNo = 1;
        engine.LoadScene("GameScene");
    }
    // The two systems are taken out by hand because they are members declared after the engine:
    // C++ destroys them first, and the engine would otherwise still hold pointers to them.
    ~WindowShapeTest() override {
        engine.ApplicationQuit();
        backend.Shutdown(engine);
        engine.RemoveSystem(&render);
        engine.RemoveSystem(&pointer);
        GameEventManager::ResetForTests();
        Log::SetStderr(true);
        fs::remove_all(dir);
    }

    // Each pass is one whole frame of 1/60 s, with events before the step and drawing after it, so
    // Frames(30) plays half a second.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            backend.PumpEvents(engine);
            engine.Step(1.0f / 60);
            backend.Present(engine);
        }
    }
    // Resized during play, as a player drags the window or turns the device.
    void Resize(const Shape& s) {
        Screen::SetSize(s.width, s.height);
        // A shape without a safe area of its own gets the full window, so a 1280 by 720 window
        // yields {0, 0, 1280, 720}.
        Screen::SetSafeArea(s.safe.width > 0 ? s.safe : Rect{0, 0, float(s.width), float(s.height)});
        // One frame has to pass before the tests measure, so that the camera, anchors and
        // backdrops can react to the new size.
        Frames(1);
    }
    ZAR::ZARPlayer& Player() {
        GameObject* ship = engine.FindWithTag("Player");
        EXPECT_NE(ship, nullptr);
        return *ship->GetComponent<ZAR::ZARPlayer>();
    }

    fs::path dir;
    LogCapture log;
    Engine engine;
    InputSystem* input = nullptr;
    PointerSystem pointer;
    RenderSystem render;
    HeadlessBackend backend;
};

TEST_P(WindowShapeTest, HudKeepsToTheSafeAreaAndTheTopBand) {
    const Shape s = GetParam();
    // Half a second at the starting size first, so that the new shape arrives in a level already
    // running and not at load.
    Frames(30);
    Resize(s);
    const Camera& cam = *Camera::main();
    const Rect safe = Screen::safeArea();
    // Where the play field ends on screen: the HUD sits above it.
    const float bandBottom = cam.WorldToScreenPoint({0, cam.ViewBounds().max().y - kTopBand, 0}).y;
    // Each HUD item must lie inside the safe area on the left, right and top. Its lower limit is
    // the bottom of the band, not the bottom of the safe area.
    for (const char* path : kHud) {
        GameObject* o = engine.Find(path);
        ASSERT_NE(o, nullptr) << path;
        const auto* anchor = o->GetComponent<ScreenAnchor>();
        ASSERT_NE(anchor, nullptr) << path;
        const Rect r = anchor->ScreenRect();
        SCOPED_TRACE(std::string(path) + " " + Str(r));
        EXPECT_GT(r.width, 0);
        EXPECT_GE(r.x, safe.x);
        EXPECT_LE(r.x + r.width, safe.x + safe.width);
        EXPECT_LE(r.y + r.height, safe.y + safe.height);
        EXPECT_GE(r.y, bandBottom);
    }
    // Side by side, the bars, the level and the score do not overlap.
    const Rect bars = engine.Find("Stats/HealthBar")->GetComponent<ScreenAnchor>()->ScreenRect();
    const Rect level = engine.Find("Stats/Level")->GetComponent<ScreenAnchor>()->ScreenRect();
    const Rect score = engine.Find("Stats/Score")->GetComponent<ScreenAnchor>()->ScreenRect();
    // Strictly less, so even touching edges fail. The health bar stands for the bars here, and the
    // order from left to right is bars, level, score.
    EXPECT_LT(bars.x + bars.width, level.x);
    EXPECT_LT(level.x + level.width, score.x);
}

TEST_P(WindowShapeTest, BackgroundCoversTheView) {
    Frames(30);
    Resize(GetParam());
    const Bounds view = Camera::main()->ViewBounds();
    // A backdrop must reach or pass the view on all four sides; otherwise an edge would show bare
    // in that shape.
    for (const char* path : kBackdrops) {
        GameObject* o = engine.Find(path);
        ASSERT_NE(o, nullptr) << path;
        const Bounds b = o->GetComponent<Renderer>()->bounds();
        SCOPED_TRACE(std::string(path) + " " + Str(b) + " view " + Str(view));
        EXPECT_LE(b.min().x, view.min().x);
        EXPECT_LE(b.min().y, view.min().y);
        EXPECT_GE(b.max().x, view.max().x);
        EXPECT_GE(b.max().y, view.max().y);
    }
    // The band behind the HUD reaches both sides.
    const Bounds bar = engine.Find("Stats/TopBar")->GetComponent<Renderer>()->bounds();
    EXPECT_LE(bar.min().x, view.min().x);
    EXPECT_GE(bar.max().x, view.max().x);
}

TEST_P(WindowShapeTest, MoveAreaIsTheVisibleAreaAndHoldsTheShip) {
    Frames(30);
    Resize(GetParam());
    const Bounds view = Camera::main()->ViewBounds();
    const Rect area = Player().moveArea;
    // The fields of moveArea hold edges, not a position and a size: width is the right limit and
    // height the upper one. For a view from -8 to 8 across and -5 to 5 up, the expected values are
    // x -8, y -5, width 8 and height 5 - 2.5 = 2.5.
    EXPECT_NEAR(area.x, view.min().x, 1e-3f);
    EXPECT_NEAR(area.y, view.min().y, 1e-3f);
    EXPECT_NEAR(area.width, view.max().x, 1e-3f);
    EXPECT_NEAR(area.height, view.max().y - kTopBand, 1e-3f);

    struct Hold {
        KeyCode key;
        const char* name;
    };
    for (const Hold h : {Hold{KeyCode::LeftArrow, "left"}, Hold{KeyCode::RightArrow, "right"},
                         Hold{KeyCode::DownArrow, "down"}, Hold{KeyCode::UpArrow, "up"}}) {
        // The key stays down for 300 frames, five seconds, to press the ship against the edge. It
        // is released for one frame so the next direction does not start with two keys held.
        input->QueueKey(h.key, true);
        Frames(300);
        input->QueueKey(h.key, false);
        Frames(1);
        // Looked up again in each round, since a pointer kept from an earlier one could belong to
        // a ship that has since been destroyed.
        GameObject* ship = engine.FindWithTag("Player");
        if (!ship) break;  // shot down while parked at an edge: nothing more to see
        const Vec3 p = ship->transform().position();
        SCOPED_TRACE(std::string("held ") + h.name + " " + Str(p));
        // Position is the ship's centre, so its picture may reach past the edge. Width and height
        // are again compared as limits.
        EXPECT_GE(p.x, area.x);
        EXPECT_LE(p.x, area.width);
        EXPECT_GE(p.y, area.y);
        EXPECT_LE(p.y, area.height);
    }
}

TEST_P(WindowShapeTest, TheScorePopsOnTheTopBarAndStaysOnScreen) {
    Frames(30);
    Resize(GetParam());
    // The top bar's camera sees what the level's camera sees, so its layout lands on the same screen.
    GameObject* gui = engine.Find("GUICamera");
    ASSERT_NE(gui, nullptr);
    const Camera& guiCam = *gui->GetComponent<Camera>();
    const Camera& cam = *Camera::main();
    // The middle of the top edge in pixels. Both cameras must map it to the same world height.
    const Vec3 top{Screen::width() * 0.5f, float(Screen::height()), 0};
    EXPECT_NEAR(guiCam.ScreenToWorldPoint(top).y, cam.ScreenToWorldPoint(top).y, 1e-3f);

    engine.FindWithTag("GameController")->SendMessage("AddScore", MessageArg(12345));
    GameObject* text = engine.Find("Stats/Score/Text");
    ASSERT_NE(text, nullptr);
    auto* styled = text->GetComponent<StyledText>();
    // Checked before any further frame runs: the message itself has to set the text and turn it
    // green.
    EXPECT_EQ(styled->text, "12345");
    EXPECT_EQ(styled->material()->GetColor("_Color"), (Color{0, 1, 0, 1}));
    Frames(15); // the pop at its largest
    const Rect safe = Screen::safeArea();
    const Rect r = engine.Find("Stats/Score")->GetComponent<ScreenAnchor>()->ScreenRect();
    SCOPED_TRACE(Str(r));
    // Measured while the text is enlarged, when it is most likely to cross the safe area's edge.
    EXPECT_GE(r.x, safe.x);
    EXPECT_LE(r.x + r.width, safe.x + safe.width);
    EXPECT_LE(r.y + r.height, safe.y + safe.height);
    // With the 15 frames before, 75 have passed since the score changed, or 1.25 s. By then the
    // colour must be white and the scale exactly 1 again.
    Frames(60);
    EXPECT_EQ(styled->material()->GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(text->transform().localScale(), (Vec3{1, 1, 1}));
}

// Six shapes times four tests. An empty safe area has width 0 and so means the whole screen. The
// notched phone keeps 24 pixels free on the left and 720 - 24 - 672 = 24 on the right, 40 at the
// bottom and 1280 - 40 - 1150 = 90 at the top. The last argument turns the shape's name into the
// test's suffix, which must be made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Shapes, WindowShapeTest,
                         ::testing::Values(Shape{"Wide", 1280, 720, {}}, Shape{"Portrait", 720, 1280, {}},
                                           Shape{"Square", 1000, 1000, {}}, Shape{"FourThree", 1024, 768, {}},
                                           Shape{"UltraWide", 2560, 720, {}},
                                           // a phone with a notch at the top and rounded corners
                                           Shape{"PortraitNotch", 720, 1280, {24, 40, 672, 1150}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
