/*
 * Builds a complete level as JSON and runs it under the real game controller. A test first changes
 * the public members (controller and ship fields, waves, flags), then calls Load, which turns them
 * into scene text, loads it and finds the controller; later changes to those members do nothing
 * until the next Load. Frames and RunUntil then drive time in steps of 0.02 s, while Object, Text,
 * Count and Wave read the result. Events raised by the game and focus messages sent to menus end
 * up in one shared list, whose order the tests compare. Static state is reset around each test.
 */
#pragma once
// A level scene built from data for the game-controller tests: the controller tagged "GameController",
// its waves, a stand-in ship, the score, level and banner texts, the end screens and two parallax
// layers, in a fresh engine with its own asset folder (templates, one banner clip) and preferences.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "generated/RegisterFolders.h"
#include "gameplay/GameEventManager.h"
#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARGameController.h"
#include "gameplay/ZARPlayer.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/TextRenderer.h"
#include "progress/LevelManager.h"

namespace controller_test {

using Json = nlohmann::json;

// What the level's listeners and menus saw, in order.
inline std::vector<std::string>& Events() {
    // One list is shared by every source file that includes this header, as the function is
    // inline. It lives as long as the process, so the fixture empties it for each test.
    static std::vector<std::string> events;
    return events;
}

// The ship with its own behaviour switched off: only its fields and its "SetSpawnArea" receiver act.
class TestShip : public ZAR::ZARPlayer {
    NR_COMPONENT(TestShip, ZAR::ZARPlayer)
public:
    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    void Update() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
};

// A predefined enemy that stays still.
class TestEnemy : public ZAR::ZAREnemy {
    NR_COMPONENT(TestEnemy, ZAR::ZAREnemy)
public:
    void Awake() override {}
    void OnEnable() override {}
    void Start() override {}
    void Update() override {}
    void OnDisable() override {}
    void OnDestroy() override {}
};

// Records the game events of GameEventManager.
class EventLog : public platform::Component {
    NR_COMPONENT(EventLog, platform::Component)
public:
    // Subscribes on Awake, ahead of the frame in which the controller starts. GameEventManager's
    // events are static, so the fixture resets them before and after each test.
    void Awake() override {
        GameEventManager::BossDefeat.Subscribe(GameEvent::Bind<&EventLog::OnBoss>(this));
        GameEventManager::GameOverWin.Subscribe(GameEvent::Bind<&EventLog::OnWin>(this));
        GameEventManager::GameOverLost.Subscribe(GameEvent::Bind<&EventLog::OnLost>(this));
    }
    void OnBoss() { Events().push_back("BossDefeat"); }
    void OnWin() { Events().push_back("GameOverWin"); }
    void OnLost() { Events().push_back("GameOverLost"); }
};

// A menu that takes the focus messages.
class FocusMenu : public platform::Component {
    NR_COMPONENT(FocusMenu, platform::Component)
public:
    // The object's name goes in front, since several menus carry this component and the tests need
    // to know which one was addressed, as in "Options.GetInFocus".
    void GetInFocus() { Events().push_back(gameObject().name + ".GetInFocus"); }
    void GetOutOfFocus() { Events().push_back(gameObject().name + ".GetOutOfFocus"); }
};

// Makes a reference to a scene object by name or by path, such as "Score" or "Waves/Wave0".
inline Json Ref(const std::string& path) { return Json{{"ref", path}}; }

inline Json TextObject(const std::string& name, const std::string& text = "") {
    return Json{{"name", name}, {"components", Json::array({Json{{"type", "TextMesh"}, {"fields", {{"text", text}}}}})}};
}

// One entry for a wave's "spawns" list; tmpl is the name of a template file without its folder and
// extension.
inline Json Spawn(const std::string& tmpl, int count, float rate = 0) {
    return Json{{"spawnObject", tmpl}, {"count", count}, {"spawnRate", rate}};
}

// Members are public so that table cases can set a level up through the fixture.
class ControllerTest : public ::testing::Test {
public:
    static constexpr float kFrame = 0.02f;

    // Clears what an earlier test may have left, then lays out the asset folder, then registers
    // the component types. All of it has to be done before Load, which parses a scene naming those
    // types and clips.
    ControllerTest() {
        engine.Add<platform::PhysicsSystem>();
        engine.Add<platform::AudioSystem>();
        platform::Random::Seed(7);
        GameEventManager::ResetForTests();
        Events().clear();
        // No level is chosen, so a run begins at the first wave unless a test sets another number
        // before loading.
        LevelManager::levelNo = -1;
        // Tests in one process share this path, so the folder is emptied first; the preferences
        // lie inside it and start out empty too.
        root = std::filesystem::temp_directory_path() / ("nr_controller_" + std::to_string(::getpid()));
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "templates");
        std::filesystem::create_directories(root / "anim");
        engine.Add<platform::PreferenceStore>(root / "prefs");
        engine.SetAssetRoot(root);
        RegisterFolders();
        platform::ComponentRegistry::Register<TestShip>();
        platform::ComponentRegistry::Register<TestEnemy>();
        platform::ComponentRegistry::Register<EventLog>();
        platform::ComponentRegistry::Register<FocusMenu>();
        Write("templates/Drone.json", R"({"object": {"name": "Drone", "tag": "Enemy", "position": [0, 0, 3]}})");
        Write("templates/Red.json", R"({"object": {"name": "Red", "tag": "Enemy"}})");
        Write("templates/Blue.json", R"({"object": {"name": "Blue", "tag": "Enemy"}})");
        Write("templates/Fixed.json", R"({"object": {"name": "Fixed", "tag": "Enemy", "position": [1.5, 2.5, 3]}})");
        Write("templates/Crate.json", R"({"object": {"name": "Crate", "tag": "Item", "position": [7, 7, 7]}})");
        // The clip moves nothing; only its 2 s length matters, as the time an animated screen
        // stays up.
        Write("anim/Flash.json", R"({"name": "Flash", "length": 2.0, "tracks": []})");
        // The names here must match the objects that SceneJson creates. Tests add or replace
        // entries before they call Load.
        controller = {{"wavesList", Ref("Waves")},
                      {"scoreObject", Ref("Score")},
                      {"levelNumberObject", Ref("Level")},
                      {"waveMessageObject", Ref("Banner")},
                      {"victoryScreen", Ref("Victory")},
                      {"defeatScreen", Ref("Defeat")},
                      {"gameOverScreen", Ref("GameOverScreen")},
                      {"bossDefeatScreen", Ref("BossScreen")},
                      {"optionsScreen", Ref("Options")},
                      {"optionsButton", Ref("OptionsButton")},
                      {"inventoryMenu", Ref("Inventory")},
                      {"parallaxObjects", Json::array({Ref("Layer0"), Ref("Layer1")})}};
        ship = {{"moveArea", {-6, -3, 6, 2}}, {"speed", 4}, {"weaponIndex", 1}, {"health", 100}};
    }
    ~ControllerTest() override {
        GameEventManager::ResetForTests();
        // The time scale is global, and a test may end while paused at 0 or at double speed, so it
        // is set back for the next one.
        platform::Time::SetTimeScale(1);
        std::filesystem::remove_all(root);
    }

    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on return. The subfolder must already exist.
    void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }

    // Waves with the given component fields; children of a wave go under "children" of its entry.
    void AddWave(Json fields, Json children = Json::array()) {
        if (fields.is_null()) fields = Json::object(); // AddWave({}) reads as null
        waves.push_back(fields);
        // Pushed even when empty, so that both lists keep the same length; SceneJson reads them by
        // the same index.
        waveChildren.push_back(children);
    }
    void AddWaves(int n, Json fields = Json::object()) {
        for (int i = 0; i < n; ++i) AddWave(fields);
    }

    // Changes nothing in the fixture, so one test can load the same level several times, or alter
    // a member in between.
    Json SceneJson() const {
        Json waveRefs = Json::array(), waveObjects = Json::array();
        for (size_t i = 0; i < waves.size(); ++i) {
            const std::string name = "Wave" + std::to_string(i);
            // The references follow the order of the AddWave calls, so the first wave added is
            // index 0 and is named "Wave0".
            waveRefs.push_back(Ref("Waves/" + name));
            waveObjects.push_back({{"name", name},
                                   {"components", Json::array({Json{{"type", "WaveGameObject"}, {"fields", waves[i]}}})},
                                   {"children", waveChildren[i]}});
        }
        // Menus start off centre at (3, 4, 2), so a test can see the controller move one to (0, 0,
        // 2) when it opens.
        auto menu = [](const std::string& name, bool active, Json children = Json::array()) {
            return Json{{"name", name}, {"active", active}, {"position", {3, 4, 2}},
                        {"components", Json::array({Json{{"type", "FocusMenu"}}})}, {"children", children}};
        };
        // An unanimated screen has no Animation component at all, rather than a clip of no length.
        // Playing is never automatic, so the clip starts only when asked.
        auto screen = [](const std::string& name, bool animated) {
            Json comps = Json::array();
            if (animated) comps.push_back({{"type", "Animation"}, {"fields", {{"clip", "Flash"}, {"playAutomatically", false}}}});
            return Json{{"name", name}, {"position", {5, 5, 4}}, {"components", comps}};
        };
        Json objects = Json::array();
        objects.push_back({{"name", "GameController"}, {"tag", "GameController"}, {"position", {0, 0, 5}},
                           {"components", Json::array({Json{{"type", "ZARGameController"}, {"fields", controller}},
                                                       Json{{"type", "EventLog"}}})}});
        objects.push_back({{"name", "Waves"},
                           {"components", Json::array({Json{{"type", "ZARWaves"}, {"fields", {{"waves", waveRefs}}}}})},
                           {"children", waveObjects}});
        // Leaving the ship out altogether is how the tests cover a controller that finds no
        // player.
        if (withShip)
            objects.push_back({{"name", "Ship"}, {"tag", "Player"}, {"position", {0, 0, 0}},
                               {"components", Json::array({Json{{"type", "TestShip"}, {"fields", ship}}})}});
        objects.push_back({{"name", "Score"}, {"children", Json::array({TextObject("Text", "000000")})}});
        objects.push_back({{"name", "Level"}, {"children", Json::array({TextObject("Text")})}});
        // Starts inactive, with the Flash clip ready for when the banner is shown.
        objects.push_back({{"name", "Banner"}, {"active", false},
                           {"components", Json::array({Json{{"type", "Animation"}, {"fields", {{"clip", "Flash"}, {"playAutomatically", false}}}}})},
                           {"children", Json::array({TextObject("Text")})}});
        objects.push_back(screen("Victory", animatedScreens));
        objects.push_back(screen("Defeat", animatedScreens));
        objects.push_back(screen("BossScreen", false));
        objects.push_back(menu("GameOverScreen", true,
                               Json::array({Json{{"name", "Base"}, {"children", Json::array({TextObject("Score")})}}})));
        objects.push_back(menu("Options", false));
        objects.push_back({{"name", "OptionsButton"}});
        objects.push_back(menu("Inventory", true));
        objects.push_back({{"name", "Stats"}});
        objects.push_back({{"name", "Layer0"}, {"position", {0, 0, 10}}});
        objects.push_back({{"name", "Layer1"}, {"position", {0, 0, 20}}});
        return Json{{"objects", objects}};
    }

    // Builds the scene now; the controller starts (and starts its first wave) in the next frame.
    void Load() {
        // Collects the log during loading, so that any error line, for instance from a misspelt
        // field, fails the test at once rather than showing up later as odd behaviour.
        platform::LogCapture capture;
        engine.LoadSceneData(platform::ParseSceneText(SceneJson().dump(), "GameScene.json", "GameScene"));
        // A step of no length settles the new scene without using up game time.
        engine.Step(0.0f);
        for (const auto& line : capture.Lines())
            EXPECT_NE(line.level, platform::LogLevel::Error) << "the scene should load cleanly: " << line.text;
        // Looked up anew on each Load. Pointers taken from an earlier scene, gc included, must not
        // be used after this.
        gc = engine.FindWithTag("GameController")->GetComponent<ZAR::ZARGameController>();
    }

    void Frames(int n) { engine.Run(n, kFrame); }
    // Steps until pred holds (at most maxFrames); returns the frames run.
    int RunUntil(const std::function<bool()>& pred, int maxFrames = 5000) {
        // The condition is tested before each step, so 0 comes back when it already holds. The
        // default limit is 5000 x 0.02 = 100 s of game time. Reaching it is not a failure by
        // itself, so the caller has to check the outcome.
        int n = 0;
        while (!pred() && n < maxFrames) {
            engine.Step(kFrame);
            ++n;
        }
        return n;
    }
    // Loads the level and runs until its first wave is past the start-up wait.
    void LoadAndRun() {
        Load();
        // The controller has to start before WaveIsCleared means anything; from then on it reads
        // true until the start-up wait is over.
        Frames(1);
        RunUntil([&] { return !gc->WaveIsCleared(); });
    }

    platform::GameObject* Object(const std::string& name) const {
        // Looks at root objects only and returns the first with that name, or null. Inactive ones
        // are found too, which the checks on hidden screens rely on.
        std::vector<platform::GameObject*> roots;
        engine.RootObjects(roots);
        for (auto* r : roots)
            if (r->name == name) return r;
        return nullptr;
    }
    std::string Text(const std::string& path) const {
        // The part before the first slash names a root object and the rest is a path below it:
        // "GameOverScreen/Base/Score" looks for "Base/Score" under "GameOverScreen". A missing
        // piece gives a marker text instead of a crash, so a failed comparison says what was
        // absent.
        auto slash = path.find('/');
        platform::GameObject* top = Object(path.substr(0, slash));
        if (!top) return "<no object>";
        platform::Transform* t = top->transform().Find(path.substr(slash + 1));
        if (!t) return "<no child>";
        auto* mesh = t->gameObject().GetComponent<platform::TextRenderer>();
        return mesh ? mesh->text : "<no text>";
    }
    int Count(const std::string& name) const {
        std::vector<platform::GameObject*> all;
        // Covers children as well as roots, but only active objects, unlike Object.
        engine.AllActiveObjects(all);
        int n = 0;
        for (auto* o : all) n += o->name == name;
        return n;
    }
    // Usable only after Load; the index is not checked against the number of waves.
    ZAR::Types::WaveGameObject* Wave(int i) const { return gc->wavesList->waves[static_cast<size_t>(i)].Get(); }
    // Null when the level was built without a ship or the ship has been destroyed.
    TestShip* Ship() const {
        platform::GameObject* o = Object("Ship");
        return o ? o->GetComponent<TestShip>() : nullptr;
    }

    std::filesystem::path root;
    Json controller;
    Json ship;
    // Both flags are read while the scene is being built, so they must be set before Load.
    bool withShip = true;
    bool animatedScreens = false;
    std::vector<Json> waves;
    std::vector<Json> waveChildren;
    platform::Engine engine;
    ZAR::ZARGameController* gc = nullptr;
};

} // namespace controller_test
