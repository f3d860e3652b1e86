/*
 * Steps an engine by hand in fixed frames, so a screen test can say on which frame something
 * happens. The services and the ad network are built as members before the constructor body runs;
 * the body then adds the preference store and puts back statics that outlive the engine. Tests add
 * their screens afterwards and drive them through the frame helpers in simulated time, except
 * where a wait for other threads is bounded by wall time.
 */
#pragma once
// A fresh engine with the engine services, its own preferences folder, a quick house-ad network, an
// 800x400 screen with a main camera, and the screens' and dialogs' shared statics back at their start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "ads/AdMobController.h"
#include "ads/GDPRDialogController.h"
#include "ads/JQAdSettings.h"
#include "dialogs/GenericDialogController.h"
#include "generated/RegisterFolders.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/setup/EngineServices.h"
#include "progress/Util.h"
#include "screens/LoadingScreenController.h"
#include "screens/base/ScreenController.h"

class ScreenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    ScreenTest() {
        RegisterFolders();
        // Loads read on the main thread: a scene switches at a known frame, never under a pointer a test holds.
        engine.SetSynchronousLoads(true);
        // The process id keeps test runs side by side out of one another's folders, and the test
        // name does the same for tests within a run.
        dir = std::filesystem::temp_directory_path() /
              ("nr_screens_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine.Add<platform::PreferenceStore>(dir);
        JQAdSettings::Load(dir / "no-such-file.json");
        JQAdSettings::AdMobAndroidInterstitialId = "unit-inter";
        JQAdSettings::AdMobTestInterstitialId = "test-inter";
        platform::Screen::SetSize(800, 400);
        platform::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>()->orthographicSize = 5;
        // Statics live as long as the process, so a value left by an earlier test would carry into
        // this one.
        ScreenController::lastInterstitialDisplayTimeInSeconds = 0;
        ScreenController::lastInterstitialLoadRequestTimeInSeconds = 0;
        LoadingScreenController::nextSceneName.clear();
        LoadingScreenController::isFirstTime = true;
        GenericDialogController::isDialogVisible = false;
        GenericDialogController::currentlyVisibleDialog = nullptr;
        Util::isTouchDetected = false;
        GDPRDialogController::instance = nullptr;
        GDPRDialogController::isVisible = false;
        GDPRDialogController::playerHasMadeChoice = false;
        GDPRDialogController::questionDoesNotApply = false;
        GDPRDialogController::gdprChoice = GDPRDialogController::kNoChoice;
    }
    ~ScreenTest() override { std::filesystem::remove_all(dir); }

    void Frames(int n) { engine.Run(n, kFrame); }
    // Adding a half rounds to the nearest frame before the cast cuts: 0.3 s gives 15 frames, and a
    // quotient a hair under 15 still does.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // Frames until pred holds, sleeping a little between them for work off the main thread; false after
    // realSeconds of wall time.
    bool FramesUntil(const std::function<bool()>& pred, float realSeconds = 10) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
        // The condition is tried before the deadline and before a step, so one that already holds
        // returns true with no frame run.
        while (!pred()) {
            if (std::chrono::steady_clock::now() > end) return false;
            engine.Step(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    template <class T> T* AddScreen(const std::string& name = "ScreenController") {
        platform::GameObject* o = engine.CreateObject(name);
        return o->AddComponent<T>();
    }

    static std::shared_ptr<platform::HouseAdNetwork> MakeNetwork() {
        platform::HouseAdSettings s;
        s.latencySeconds = 0.1f;
        s.closeButtonDelaySeconds = 0.2f;
        s.autoCloseSeconds = 0;
        s.rewardedSeconds = 0.5f;
        // A new network per fixture, so its record of loads starts empty in each test.
        return std::make_shared<platform::HouseAdNetwork>(s);
    }

    std::filesystem::path dir;
    platform::Engine engine;
    std::shared_ptr<platform::HouseAdNetwork> network = MakeNetwork();
    // Members are initialised in the order they are declared, and this one uses the engine and the
    // network, so it has to stay below both.
    platform::InputSystem& input = platform::AddEngineServices(engine, {.ads = network});
};
