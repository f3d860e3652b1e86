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

#include "demo/DemoComponents.h"
#include "demo/DemoGround.h"
#include "demo/DemoPilot.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

class DemoSceneTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DemoSceneTest() {
        Time::Reset();
        Screen::Reset();
        Sprites::Clear();
        Random::Seed(7);
        data = fs::temp_directory_path() / ("nr_demo_scene_" + std::to_string(::getpid()));
        fs::create_directories(data);
        Preferences::ResetForTests(data);
        RegisterRenderComponents();
        RegisterParticleComponents();
        RegisterPhysicsComponents();
        RegisterAudioComponents();
        RegisterDemoComponents();
        engine.SetAssetRoot(NR_BUILT_ASSETS);
        engine.AddSystem(&render);
    }
    ~DemoSceneTest() override {
        engine.RemoveSystem(&render);
        Sprites::Clear();
        Screen::Reset();
        fs::remove_all(data);
    }
    void Load() {
        ASSERT_TRUE(engine.SceneExists("DemoScene"));
        engine.LoadScene("DemoScene");
        engine.Step(kFrame);
        ASSERT_NE(engine.Find("Ship"), nullptr);
    }
    Vec3 ShipAt() const { return engine.Find("Ship")->transform().position(); }

    fs::path data;
    Engine engine;
    InputSystem input{engine};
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
    for (int i = 0; i < 60 * 8; ++i) {
        engine.Step(kFrame);
        maxSparks = std::max(maxSparks, sparks->particleCount());
        loudest = std::max(loudest, AudioSystem::Current().GetMixer().LastPeak());
    }
    EXPECT_GT(ground->landed, 3) << "rocks reach the trigger";
    EXPECT_GT(maxSparks, 0) << "each landing bursts";
    EXPECT_GT(loudest, 0.01f);
    EXPECT_EQ(engine.Find("Counter")->GetComponent<TextMesh>()->text, "Rocks landed: " + std::to_string(ground->landed));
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
    engine.Run(200, kFrame);
    EXPECT_NEAR(ShipAt().y, -4.1f, 0.01f) << "a gamepad, up to the edge of the area";
}

TEST_F(DemoSceneTest, InTheWindowThePictureIsNotBlank) {
    // Without a display SDL's offscreen driver draws the same picture in memory (software renderer).
    const char* display = std::getenv("DISPLAY");
    bool offscreen = !display || !*display;
    if (offscreen) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    fs::path shot = fs::path(::testing::TempDir()) / ("nr_demo_scene_" + std::to_string(::getpid()) + ".png");
    SdlOptions o;
    o.width = 960;
    o.height = 540;
    o.screenshotPath = shot.string();
    o.screenshotFrames = 120;
    o.renderSystem = &render;
    SdlBackend backend(o);
    ASSERT_TRUE(backend.Init(engine));
    engine.LoadScene("DemoScene");
    int frames = 0;
    while (backend.PumpEvents(engine) && frames < 500) {
        engine.Step(backend.FrameDelta());
        backend.Present(engine);
        ++frames;
    }
    backend.Shutdown(engine);
    unsetenv("SDL_AUDIODRIVER");
    if (offscreen) {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }
    EXPECT_EQ(frames, 120);
    SDL_Surface* loaded = IMG_Load(shot.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    std::set<Uint32> colours;
    double sum = 0, sum2 = 0;
    int n = 0;
    for (int y = 0; y < rgb->h; y += 3)
        for (int x = 0; x < rgb->w; x += 3) {
            Uint32 p = static_cast<Uint32*>(rgb->pixels)[y * (rgb->pitch / 4) + x] & 0xffffffu;
            colours.insert(p);
            double l = ((p >> 16) & 255) * 0.3 + ((p >> 8) & 255) * 0.59 + (p & 255) * 0.11;
            sum += l;
            sum2 += l * l;
            ++n;
        }
    SDL_FreeSurface(rgb);
    double mean = sum / n, sd = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
    EXPECT_GT(colours.size(), 200u) << "art, text and particles, not a flat fill";
    EXPECT_GT(sd, 8) << "mean " << mean;
    if (!HasFailure()) fs::remove(shot);
    else ADD_FAILURE() << "the picture is at " << shot.string();
}

} // namespace
