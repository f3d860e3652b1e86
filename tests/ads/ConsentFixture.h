#pragma once
// The consent dialog against the maker's service: a fresh engine over the source assets (the dialog's
// template and animations), input, physics and the pointer over an 800x400 screen with a camera 10 units
// high, fresh preferences, the dialog's static record cleared, and a listener that writes the dialog's
// messages into Calls(). StartService() starts the real service and makes it the game's address;
// `hostile` is a local stand-in for replies the real service never gives (bad documents).
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "ConsentServer.h"
#include "ServiceProcess.h"
#include "Recorder.h"
#include "ads/GDPRDialogController.h"
#include "generated/RegisterFolders.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PreferenceStore.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/setup/EngineServices.h"
#include "platform/web/ServiceEndpoint.h"

namespace consent_test {

using testing_support::Calls;

class ConsentListener : public platform::Component {
    NR_COMPONENT(ConsentListener, platform::Component)
public:
    void OnGDPRChanged(std::string_view choice) { Calls().push_back("Changed " + std::string(choice)); }
    void OnGDPRNotRequired() { Calls().push_back("NotRequired"); }
};
inline void ConsentListener::Reflect(platform::TypeBuilder<ConsentListener>& b) {
    b.Message<&ConsentListener::OnGDPRChanged>("OnGDPRChanged")
        .Message<&ConsentListener::OnGDPRNotRequired>("OnGDPRNotRequired");
}

// A consent document with white space around every text, as an editor leaves it.
inline std::string Document(const std::string& enableCheck) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<gdpr>\n"
           "  <titleText>\n    Served title\n  </titleText>\n"
           "  <text1> Served question </text1>\n  <text2>\tServed explanation\n</text2>\n"
           "  <yesText> SURE </yesText>\n  <noText> NOPE </noText>\n"
           "  <enableCheck>" + enableCheck + "</enableCheck>\n</gdpr>\n";
}

class ConsentTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    ConsentTest()
        : dir(std::filesystem::temp_directory_path() /
              ("nr_consent_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        setenv("NO_PROXY", "127.0.0.1", 1);
        setenv("no_proxy", "127.0.0.1", 1);
        RegisterFolders();
        std::filesystem::remove_all(dir);
        engine.Add<platform::PreferenceStore>(dir);
        engine.SetAssetRoot(NR_SOURCE_ASSETS);
        input = &platform::AddEngineServices(engine);
        platform::Screen::SetSize(800, 400);
        engine.Add<platform::PointerSystem>();
        platform::GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<platform::Camera>();
        camera->orthographicSize = 5;
        engine.CreateObject("Listener")->AddComponent<ConsentListener>();
        Calls().clear();
        GDPRDialogController::instance = nullptr;
        GDPRDialogController::isVisible = false;
        GDPRDialogController::playerHasMadeChoice = false;
        GDPRDialogController::questionDoesNotApply = false;
        GDPRDialogController::gdprChoice = GDPRDialogController::kNoChoice;
        GDPRDialogController::titleText = GDPRDialogController::text1 = GDPRDialogController::text2 = "";
        GDPRDialogController::yesText = GDPRDialogController::noText = "";
    }
    ~ConsentTest() override { std::filesystem::remove_all(dir); }

    // The real service with these files over its data ("gdpr/cst.xml"), as the game's service address.
    void StartService(std::map<std::string, std::string> files = {}) {
        testing_support::ServiceProcess::Options o;
        o.files = std::move(files);
        service = std::make_unique<testing_support::ServiceProcess>(o);
        ASSERT_TRUE(service->Running()) << service->Error();
        ASSERT_TRUE(platform::ServiceEndpoint::Current().SetBaseUrl(service->BaseUrl()));
    }
    // The dialog from its template; url empty: its default, the service's document.
    GDPRDialogController* Open(bool alwaysShow, const std::string& url = "") {
        GDPRDialogController::CreateInstance(alwaysShow);
        GDPRDialogController* c = GDPRDialogController::instance.Get();
        if (c && !url.empty()) c->url = url; // before its first frame, where the fetch starts
        return c;
    }
    // Steps frames, giving the web worker real time, until done() or realSeconds have passed (room for
    // a loaded machine: a passing run returns as soon as done()).
    bool RunUntil(const std::function<bool()>& done, float realSeconds = 20) {
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.Step(kFrame);
        }
        return true;
    }
    void Seconds(float s) { engine.Run(static_cast<int>(s / kFrame + 0.5f), kFrame); }
    // Presses and releases the pointer over a button of the dialog (path from the dialog's root).
    void Click(const std::string& path) {
        GDPRDialogController* c = GDPRDialogController::instance.Get();
        ASSERT_NE(c, nullptr);
        platform::Transform* t = c->transform().Find(path);
        ASSERT_NE(t, nullptr) << path;
        platform::Vec3 at = camera->WorldToScreenPoint(t->position());
        input->QueueMouseMove(at.x, at.y);
        input->QueueMouseButton(0, true);
        engine.Step(kFrame);
        input->QueueMouseButton(0, false);
        engine.Step(kFrame);
        Seconds(0.5f); // the pages' animations
    }
    std::string PageText(const std::string& path);
    bool Shown() const { return GDPRDialogController::isVisible; }

    std::filesystem::path dir;
    platform::Engine engine;
    platform::InputSystem* input = nullptr;
    platform::Camera* camera = nullptr;
    ConsentServer hostile;
    std::unique_ptr<testing_support::ServiceProcess> service;
};

} // namespace consent_test
