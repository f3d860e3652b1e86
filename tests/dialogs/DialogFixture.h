#pragma once
// A fresh engine with the engine services, its own preferences, an 800x400 screen with a main camera,
// and the dialogs' shared record and the loading hand-over back at their start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "dialogs/GenericDialogController.h"
#include "generated/RegisterFolders.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/setup/EngineServices.h"
#include "screens/LoadingScreenController.h"
#include "widgets/GenericButton.h"

class DialogFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    DialogFixture() {
        RegisterFolders();
        dir = std::filesystem::temp_directory_path() /
              ("nr_dialogs_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine.Add<platform::PreferenceStore>(dir);
        platform::Screen::SetSize(800, 400);
        platform::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        cam->AddComponent<platform::Camera>()->orthographicSize = 5;
        LoadingScreenController::nextSceneName.clear();
        GenericDialogController::isDialogVisible = false;
        GenericDialogController::currentlyVisibleDialog = nullptr;
    }
    ~DialogFixture() override { std::filesystem::remove_all(dir); }

    void Frames(int n) { engine.Run(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    // A child with a button that reports to nobody (the test hands its clicks to the dialog).
    GenericButton* AddButton(platform::GameObject& parent, const std::string& name) {
        platform::GameObject* o = engine.CreateObject(name, &parent.transform());
        return o->AddComponent<GenericButton>();
    }
    static bool Active(const platform::GameObject& parent, const char* child) {
        return parent.transform().Find(child)->gameObject().activeSelf();
    }

    std::filesystem::path dir;
    platform::Engine engine;
    platform::InputSystem& input = platform::AddEngineServices(engine);
};
