// The window demo scene on the built assets: headless (as CI and bots run it) and in the SDL window
// (under a display, or on SDL's offscreen driver without one).
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "HoldXServer.h"
#include "demo/DemoGround.h"
#include "demo/DemoPilot.h"
#include "generated/RegisterFolders.h"
#include "platform/Engine.h"
#include "platform/setup/EngineServices.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Holds an engine with the built assets and preferences in a temporary folder, but no scene: each
// test picks when to load it, since the window tests need the backend in place first. The render
// system is declared after the engine and so dies before it, which is why the destructor removes
// it by hand.
class DemoSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DemoSceneTest() {
        // A fixed seed, set before any scene loads, so draws from Random repeat from run to run.
        Random::Seed(7);
        data = fs::temp_directory_path() / ("nr_demo_scene_" + std::to_string(::getpid()));
        fs::create_directories(data);
        engine.Add<PreferenceStore>(data);
        RegisterFolders();
        engine.SetAssetRoot(NR_BUILT_ASSETS);
        engine.AddSystem(&render);
    }
    ~DemoSceneTest() override {
        engine.RemoveSystem(&render);
        fs::remove_all(data);
    }
    // Void because the ASSERT macros return from the function they stand in; the step after
    // LoadScene lets the scene be built before Find looks for the ship.
    void Load() {
        ASSERT_TRUE(engine.SceneExists("DemoScene"));
        engine.LoadScene("DemoScene");
        engine.Step(kFrame);
        ASSERT_NE(engine.Find("Ship"), nullptr);
    }
    Vec3 ShipAt() const { return engine.Find("Ship")->transform().position(); }

    fs::path data;
    Engine engine;
    InputSystem& input = AddEngineServices(engine);
    RenderSystem render;
};

TEST_F(DemoSceneTest, TheSceneFileHasNoProblems) {
    for (const char* f : {"scenes/DemoScene.json", "templates/DemoRock.json"})
        EXPECT_EQ(engine.ValidateFile(fs::path(NR_BUILT_ASSETS) / f), std::vector<std::string>{}) << f;
}

TEST_F(DemoSceneTest, RocksFallIntoTheTriggerWithSoundAndSparks) {
    Load();
    auto* ground = engine.Find("Ground")->GetComponent<DemoGround>();
    auto* sparks = engine.Find("Ground/Burst")->GetComponent<ParticleSystem>();
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(sparks, nullptr);
    EXPECT_TRUE(engine.Find("Music")->GetComponent<AudioSource>()->isPlaying());
    int maxSparks = 0;
    float loudest = 0;
    // Eight seconds of play. Sparks and sound come and go between landings, so their peaks are
    // kept instead of reading them once at the end.
    for (int i = 0; i < 60 * 8; ++i) {
        engine.Step(kFrame);
        maxSparks = std::max(maxSparks, sparks->particleCount());
        loudest = std::max(loudest, AudioSystem::Current().GetMixer().LastPeak());
    }
    EXPECT_GT(ground->landed, 3) << "rocks reach the trigger";
    EXPECT_GT(maxSparks, 0) << "each landing bursts";
    EXPECT_GT(loudest, 0.01f);
    EXPECT_EQ(engine.Find("Counter")->GetComponent<TextMesh>()->text, "Rocks landed: " + std::to_string(ground->landed));
    // FindGameObjectsWithTag fills a vector, so a lambda called on the spot turns it into a count;
    // the bound catches rocks that pile up instead of being removed.
    EXPECT_LE(static_cast<int>([&] {
                  std::vector<GameObject*> rocks;
                  engine.FindGameObjectsWithTag("Rock", rocks);
                  return rocks.size();
              }()),
              10)
        << "landed rocks are gone";
}

TEST_F(DemoSceneTest, KeysMouseAndTouchSteerTheShip) {
    Load();
    Vec3 start = ShipAt();
    input.QueueKey(KeyCode::RightArrow, true);
    engine.Run(30, kFrame);
    input.QueueKey(KeyCode::RightArrow, false);
    engine.Run(30, kFrame);
    EXPECT_GT(ShipAt().x, start.x + 1) << "the keys";
    EXPECT_NEAR(ShipAt().y, start.y, 0.01f);

    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    Vec3 target{-5, -3, 0};
    // Steering takes screen points while the checks are in world units, so the target goes through
    // the camera first.
    Vec3 s = cam->WorldToScreenPoint(target);
    input.QueueMouseMove(s.x, s.y);
    input.QueueMouseButton(0, true);
    engine.Run(120, kFrame);
    input.QueueMouseButton(0, false);
    EXPECT_NEAR(ShipAt().x, target.x, 0.05f) << "the held mouse button";
    EXPECT_NEAR(ShipAt().y, target.y, 0.05f);

    Vec3 t = cam->WorldToScreenPoint({3, 2, 0});
    input.QueueTouch(1, t.x, t.y, TouchPhase::Began);
    engine.Run(120, kFrame);
    input.QueueTouch(1, t.x, t.y, TouchPhase::Ended);
    engine.Run(1, kFrame);
    EXPECT_NEAR(ShipAt().x, 3, 0.05f) << "a finger";
    EXPECT_NEAR(ShipAt().y, 2, 0.05f);

    input.SetJoysticks({"Pad"});
    input.SetJoystickAxis(0, 1, -1); // stick down
    // 200 frames are over three seconds, enough to go from y 2 down to the edge at -4.1, where the
    // ship stops although the stick is still held.
    engine.Run(200, kFrame);
    EXPECT_NEAR(ShipAt().y, -4.1f, 0.01f) << "a gamepad, up to the edge of the area";
}

// Runs the same scene through SdlBackend and judges the saved screenshot. The Env members are set
// while the fixture is built, so the drivers are chosen by the time RunInWindow starts the
// backend.
class DemoWindowTest : public DemoSceneTest {
protected:
    // Runs the scene in a window of that size for `frames` frames and returns the screenshot (ARGB8888).
    SDL_Surface* RunInWindow(int width, int height, int frames) {
        SdlOptions o;
        o.width = width;
        o.height = height;
        o.screenshotPath = shot.string();
        o.screenshotFrames = frames;
        o.renderSystem = &render;
        SdlBackend backend(o);
        if (!backend.Init(engine)) return nullptr;
        engine.LoadScene("DemoScene");
        int ran = 0;
        // PumpEvents ends the loop after the screenshot: for 30 frames the 31st call returns
        // false. If it does not, the cap stops the loop at 40 and the count check below fails.
        while (backend.PumpEvents(engine) && ran < frames + 10) {
            engine.Step(backend.FrameDelta());
            backend.Present(engine);
            ++ran;
        }
        backend.Shutdown(engine);
        EXPECT_EQ(ran, frames) << "the screenshot frame ends the run";
        SDL_Surface* loaded = IMG_Load(shot.string().c_str());
        if (!loaded) return nullptr;
        SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        // The caller owns the converted surface and frees it.
        return rgb;
    }
    static Uint32 At(SDL_Surface* s, int x, int y) {
        // The pitch is in bytes and a pixel takes four; the mask drops alpha, so black is 0
        // whatever its alpha.
        return static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] & 0xffffffu;
    }
    // Distinct colours and the spread of brightness over a band of rows.
    static void Stats(SDL_Surface* s, int y0, int y1, size_t& colours, double& spread) {
        std::set<Uint32> seen;
        double sum = 0, sum2 = 0;
        int n = 0;
        // Samples every third pixel both ways. y1 is exclusive, and the band must not be empty, as
        // the sums are divided by n.
        for (int y = y0; y < y1; y += 3)
            for (int x = 0; x < s->w; x += 3) {
                Uint32 p = At(s, x, y);
                seen.insert(p);
                double l = ((p >> 16) & 255) * 0.3 + ((p >> 8) & 255) * 0.59 + (p & 255) * 0.11;
                sum += l;
                sum2 += l * l;
                ++n;
            }
        double mean = sum / n;
        colours = seen.size();
        // Standard deviation as the root of mean square minus squared mean; rounding can push a
        // flat picture slightly below zero, and the max keeps the root from giving NaN.
        spread = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    }
    // The picture is kept only when a check failed, and the extra failure then prints where it is.
    void TearDown() override {
        if (!HasFailure()) fs::remove(shot);
        else ADD_FAILURE() << "the picture is at " << shot.string();
    }

    // Without a display SDL's offscreen driver draws the same picture in memory (software renderer).
    static bool Offscreen() {
        const char* display = std::getenv("DISPLAY");
        return !display || !*display;
    }
    struct Env {
        Env(const char* n, const char* v, bool on) : name(n), set(on) {
            if (set) setenv(name, v, 1);
        }
        ~Env() {
            if (set) unsetenv(name);
        }
        const char* name;
        bool set;
    };
    // Fills in a driver only when none was chosen from outside, so the unset at the end puts
    // things back as they were.
    Env audio{"SDL_AUDIODRIVER", "dummy", std::getenv("SDL_AUDIODRIVER") == nullptr};
    Env video{"SDL_VIDEODRIVER", "offscreen", Offscreen()};
    Env renderer{"SDL_RENDER_DRIVER", "software", Offscreen()};
    Env framebuffer{"SDL_FRAMEBUFFER_ACCELERATION", "0", Offscreen()};
    fs::path shot = fs::path(::testing::TempDir()) / ("nr_demo_scene_" + std::to_string(::getpid()) + ".png");
};

TEST_F(DemoWindowTest, ThePictureIsNotBlank) {
    SDL_Surface* s = RunInWindow(960, 540, 120);
    ASSERT_NE(s, nullptr);
    size_t colours = 0;
    double spread = 0;
    Stats(s, 0, s->h, colours, spread);
    EXPECT_GT(colours, 200u) << "art, text and particles, not a flat fill";
    EXPECT_GT(spread, 8);
    EXPECT_NE(At(s, 2, s->h / 2), 0u) << "a 16:9 window has no bars";
    SDL_FreeSurface(s);
}

TEST_F(DemoWindowTest, ASquareWindowIsLetterboxedAboveAndBelow) {
    SDL_Surface* s = RunInWindow(600, 600, 30);
    ASSERT_NE(s, nullptr);
    int bar = static_cast<int>((s->h - s->w * 9.0 / 16.0) / 2); // 131 pixels at 600 x 600
    for (int x = 0; x < s->w; x += 20) {
        EXPECT_EQ(At(s, x, bar / 2), 0u) << "top bar at x " << x;
        EXPECT_EQ(At(s, x, s->h - 1 - bar / 2), 0u) << "bottom bar at x " << x;
    }
    size_t colours = 0;
    double spread = 0;
    // Starts two rows in from each bar, 133 up to 467 at this size, so the rounded edge of a bar
    // does not count as picture.
    Stats(s, bar + 2, s->h - bar - 2, colours, spread);
    EXPECT_GT(colours, 100u) << "the picture between the bars";
    SDL_FreeSurface(s);
}

} // namespace
