#pragma once
// A fresh engine, input system and main camera (orthographic size 5 at z = -10 on the 1280 x 720
// headless screen, so the ship's area is x in [-16/1.8, 16/1.8], y in [-5, 2.5]) per test, with a
// game controller that counts "Defeat" and template files for weapons and effects.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "generated/RegisterFolders.h"
#include "gameplay/ZARPlayer.h"
#include "gameplay/ZARWeapon.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/anim/AnimationClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/input/VirtualJoystick.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

namespace player_test {

// The game controller's and an enemy's side of the ship's messages.
class ShipListener : public platform::Component {
    NR_COMPONENT(ShipListener, platform::Component)
public:
    int defeats = 0;
    std::vector<float> health;
    void Defeat() { ++defeats; }
    void ChangeHealth(float v) { health.push_back(v); }
};
inline void ShipListener::Reflect(platform::TypeBuilder<ShipListener>& b) {
    b.Message<&ShipListener::Defeat>("Defeat").Message<&ShipListener::ChangeHealth>("ChangeHealth");
}

inline constexpr float kFrame = 0.02f;
inline constexpr float kHalfWidth = 5.0f * 1280.0f / 720.0f; // half the camera's view width

class PlayerTest : public ::testing::Test {
protected:
    PlayerTest() {
        engine.Add<platform::PhysicsSystem>(); // after the input service
        engine.Add<platform::AudioSystem>();
        platform::Random::Seed(5);
        RegisterFolders();
        platform::ComponentRegistry::Register<ShipListener>();
        root = std::filesystem::temp_directory_path() /
               ("nr_player_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "templates");
        engine.SetAssetRoot(root);
        Write("GunA", R"({"type": "ZARWeapon", "fields": {"shotRate": 1}})");
        Write("GunB", R"({"type": "ZARWeapon", "fields": {"shotRate": 2}})");
        Write("Boom", "");
        Write("Glow", "");
        Write("Spark", "", R"(, "position": [5, 5, 0.5])");
        Write("Hit", "", R"(, "position": [1, 2, 0.5], "rotation": [0, 0, 40])");
        // Clips are kept by name for the process: these names are the ship tests' own.
        platform::AnimationClips::Add(Clip("PlayerFlash", 0.5f, platform::WrapMode::Once));
        platform::AnimationClips::Add(Clip("PlayerIdle", 1, platform::WrapMode::Loop));
        Write("Flash", R"({"type": "Animation", "fields": {"clip": "PlayerFlash", "playAutomatically": false}})");

        platform::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>();
    }
    ~PlayerTest() override {
        std::filesystem::remove_all(root);
    }

    static std::shared_ptr<platform::AnimationClip> Clip(const char* name, float length, platform::WrapMode mode) {
        auto clip = std::make_shared<platform::AnimationClip>();
        clip->name = name;
        clip->length = length;
        clip->wrapMode = mode;
        platform::AnimationTrack t;
        t.property = platform::TrackProperty::Scale;
        t.mask = 2; // y
        platform::Keyframe a, b;
        a.value[1] = b.value[1] = 1;
        b.time = length;
        t.keys = {a, b};
        clip->tracks.push_back(t);
        return clip;
    }

    // A template whose root carries `components` (comma-separated JSON objects) and is tagged "Fx".
    void Write(const std::string& name, const std::string& components, const std::string& extra = "") {
        std::ofstream(root / "templates" / (name + ".json"))
            << R"({"object": {"name": ")" << name << R"(", "tag": "Fx")" << extra << R"(, "components": [)"
            << components << "]}}";
    }

    // A ship at `at`; `still` makes it hold its place: the mobile scheme without tilt or touches
    // follows a fixed target point, here its own position.
    ZAR::ZARPlayer* MakeShip(platform::Vec3 at = {}, bool still = true) {
        platform::GameObject* o = engine.CreateObject("Ship");
        o->SetTag("Player");
        o->transform().SetPosition(at);
        auto* p = o->AddComponent<ZAR::ZARPlayer>();
        if (still) {
            p->platform = "mobile";
            p->targetPosition = at;
        }
        return p;
    }
    ShipListener* MakeController() {
        platform::GameObject* gc = engine.CreateObject("GameController");
        gc->SetTag("GameController");
        return gc->AddComponent<ShipListener>();
    }
    platform::GameObject* MakeTagged(const std::string& tag, platform::Vec3 at) {
        platform::GameObject* o = engine.CreateObject(tag);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        return o;
    }
    std::vector<platform::GameObject*> Tagged(const std::string& tag) {
        std::vector<platform::GameObject*> out;
        engine.FindGameObjectsWithTag(tag, out);
        return out;
    }
    void Frames(int n, float dt = kFrame) { engine.Run(n, dt); }

    platform::Engine engine;
    platform::InputSystem& input = engine.Add<platform::InputSystem>();
    std::filesystem::path root;
};

} // namespace player_test
