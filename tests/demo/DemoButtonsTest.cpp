// The demo scene's row of buttons, headless on the built assets: the mouse, a finger and the digit keys
// press them; the consent button opens the consent dialog over the scene.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "ads/GDPRDialogController.h"
#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "generated/RegisterFolders.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/input/InputSystem.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/setup/EngineServices.h"
#include "widgets/ToggleButton.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Members are built top down: the engine first, then its services, then the render and pointer
// systems, and the constructor body uses them all. The two systems are destroyed before the
// engine, so the destructor must take them out of it first.
class DemoButtonsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    DemoButtonsTest() {
        data = fs::temp_directory_path() / ("nr_demo_buttons_" + std::to_string(::getpid()));
        // The process id alone names the folder and the tests of one run share it, so it is
        // emptied here; a musicIsOn stored by an earlier test must not reach the toggles.
        fs::remove_all(data);
        fs::create_directories(data);
        engine.Add<PreferenceStore>(data);
        RegisterFolders();
        engine.SetAssetRoot(NR_BUILT_ASSETS);
        engine.AddSystem(&render);
        engine.AddSystem(&pointer);
        Screen::SetSize(1280, 720);
        // These statics outlive a test's engine, so a dialog from the previous test must be
        // forgotten before the scene loads.
        GDPRDialogController::instance = nullptr;
        GDPRDialogController::isVisible = false;
        engine.LoadScene("DemoScene");
        engine.Run(3, kFrame); // built, then started
    }
    ~DemoButtonsTest() override {
        engine.RemoveSystem(&pointer);
        engine.RemoveSystem(&render);
        fs::remove_all(data);
    }
    // A missing object fails the test but still yields a point, the zero vector, so the caller
    // goes on without a null access.
    Vec3 ScreenPointOf(const std::string& path) {
        GameObject* o = engine.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? Camera::main()->WorldToScreenPoint(o->transform().position()) : Vec3{};
    }
    // The button is down for exactly one frame; the 30 frames after the release are half a second
    // for the reaction to finish.
    void Click(const std::string& path) {
        Vec3 at = ScreenPointOf(path);
        input.QueueMouseMove(at.x, at.y);
        input.QueueMouseButton(0, true);
        engine.Step(kFrame);
        input.QueueMouseButton(0, false);
        engine.Run(30, kFrame);
    }
    void Touch(const std::string& path) {
        Vec3 at = ScreenPointOf(path);
        input.QueueTouch(5, at.x, at.y, TouchPhase::Began);
        engine.Step(kFrame);
        input.QueueTouch(5, at.x, at.y, TouchPhase::Ended);
        engine.Run(30, kFrame);
    }
    void Key(KeyCode k) {
        input.QueueKey(k, true);
        engine.Step(kFrame);
        input.QueueKey(k, false);
        engine.Run(30, kFrame);
    }
    // The path must name an existing object with a ToggleButton, since neither lookup is checked.
    bool On(const char* path) { return engine.Find(path)->GetComponent<ToggleButton>()->IsOn(); }

    fs::path data;
    Engine engine;
    InputSystem& input = AddEngineServices(engine);
    RenderSystem render;
    PointerSystem pointer;
};

TEST_F(DemoButtonsTest, TheTogglesSwitchMusicAndSoundByMouseTouchAndKeys) {
    ASSERT_NE(MusicManager::GetInstance(), nullptr);
    ASSERT_NE(SoundFxManager::GetInstance(), nullptr);
    EXPECT_TRUE(On("Buttons/MusicToggle"));
    const Vec3 shipBefore = engine.Find("Ship")->transform().position();
    Click("Buttons/MusicToggle");
    EXPECT_FALSE(On("Buttons/MusicToggle"));
    EXPECT_FALSE(MusicManager::GetInstance()->IsOn());
    // The empty default tells a stored "false" from nothing stored at all.
    EXPECT_EQ(Preferences::GetString("musicIsOn", ""), "false");
    EXPECT_EQ(engine.Find("Ship")->transform().position().y, shipBefore.y) << "a press on the row does not steer";

    Touch("Buttons/SoundToggle");
    EXPECT_FALSE(SoundFxManager::GetInstance()->IsOn());
    // Digit2 undoes the touch and Keypad1 undoes the click, so the digit row and the keypad are
    // both covered.
    Key(KeyCode::Digit2);
    EXPECT_TRUE(SoundFxManager::GetInstance()->IsOn());
    Key(KeyCode::Keypad1);
    EXPECT_TRUE(MusicManager::GetInstance()->IsOn());
}

TEST_F(DemoButtonsTest, AskConsentOpensTheDialogOverTheSceneAndTheRowWaitsForIt) {
    Click("Buttons/ConsentButton");
    ASSERT_TRUE(GDPRDialogController::instance);
    EXPECT_TRUE(GDPRDialogController::instance->alwaysShow);
    engine.Run(60, kFrame); // the wording's fetch fails or answers; the dialog shows half a second later
    // The fetch takes real time while the engine runs on simulated frames, so each round also
    // sleeps 1 ms; 300 rounds bound the wait at 5 simulated seconds.
    for (int i = 0; i < 300 && !GDPRDialogController::isVisible; ++i) {
        usleep(1000);
        engine.Step(kFrame);
    }
    ASSERT_TRUE(GDPRDialogController::isVisible);
    Key(KeyCode::Digit1); // the row does not answer while the dialog is up
    EXPECT_TRUE(On("Buttons/MusicToggle"));
    engine.Run(30, kFrame);
    Click("GDPRDialogController/GDPRDialog1/YesButton");
    // Click alone runs 31 frames, so with these 90 the dialog has about two seconds to store the
    // answer and go away.
    engine.Run(90, kFrame);
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "pa");
    EXPECT_FALSE(GDPRDialogController::instance);
}

TEST_F(DemoButtonsTest, TheAdButtonsReachTheAdController) {
    // Has to exist before the first click, as the log lines are the only evidence this test looks
    // at.
    LogCapture log;
    for (const char* b : {"BannerTopButton", "BannerBottomButton", "HideBannerButton", "InterstitialButton",
                          "RewardedButton"})
        Click(std::string("Buttons/") + b);
    EXPECT_TRUE(log.Contains("DemoButtons: RewardedButton"));
    EXPECT_TRUE(log.Contains("AdMobController::ShowTopBannerAd")) << log.Joined();
    EXPECT_TRUE(log.Contains("AdMobController::ShowBannerAd"));
    EXPECT_TRUE(log.Contains("AdMobController::HideBannerAd"));
    EXPECT_TRUE(log.Contains("AdMobController::CreateFullScreen"));
    EXPECT_TRUE(log.Contains("AdMobController::CreateRewardBasedVideo"));
}

} // namespace
