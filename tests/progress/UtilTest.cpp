/*
 * Exercises the static helpers of Util and Debug2 against a running engine: camera and collider
 * fitting, number and time texts, device checks, the touch flag, quitting and debug logging. The
 * fixture gives each test its own engine and an emptied preference folder, and resets the static
 * flags that outlive a test. Many cases set global platform state such as the screen size or the
 * device model, call a helper and compare its result or the captured log lines.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/services/ActivityBridge.h"
#include "platform/services/Device.h"
#include "progress/Debug2.h"
#include "progress/Util.h"

using namespace platform;

namespace {

class UtilTest : public testing::Test {
protected:
    UtilTest() {
        // The process id in the folder name keeps test processes running at once apart, and the
        // folder is emptied first because a later run can be given the same id.
        dir = std::filesystem::temp_directory_path() / ("nr_util_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        Util::isTouchDetected = false;
    }
    ~UtilTest() override {
        // Both flags are static, so a value left set would leak into the next test of the same
        // process.
        Util::isTouchDetected = false;
        Debug2::isDebugBuild = false;
        std::filesystem::remove_all(dir);
    }
    // The tag matters: with the default one, a fit called with a null camera finds this camera,
    // while another tag leaves null with nothing to fit.
    Camera* MakeCamera(const char* tag = "MainCamera") {
        GameObject* o = engine.CreateObject("Camera");
        o->SetTag(tag);
        return o->AddComponent<Camera>();
    }
    std::filesystem::path dir;
    Engine engine;
};

void ExpectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(r.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(r.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(r.height, want.height, 1e-3f) << what;
}

// One row per fit and screen shape. The rectangle stored on the camera may lie outside 0 to 1, and
// the clamped one is its overlap with that range: y -0.3889 with height 0.5 leaves y 0 and height
// 0.1111.
struct FitCase {
    const char* what;
    void (*fit)(float, float, Camera*);
    int width, height;
    Rect handed; // what the camera is given
    Rect used;   // what it draws into, clamped to the screen
};

TEST_F(UtilTest, FitsHandTheirValuesOverAndTheCameraStaysUsable) {
    const float wide = 1920.0f / 1080.0f, tall = 1080.0f / 1920.0f;
    const FitCase cases[] = {
        {"portrait: pixel counts", &Util::FitAspectRatio, 1080, 1920, {0, -959.5f, 1080, 1920}, {0, 0, 1, 1}},
        {"landscape: wider than one", &Util::FitAspectRatio, 1920, 1080, {(1 - wide) * 0.5f, 0, wide, 1}, {0, 0, 1, 1}},
        {"H landscape: pixel counts", &Util::FitAspectRatioH, 1920, 1080, {0, -539.5f, 1920, 1080}, {0, 0, 1, 1}},
        {"H portrait: height kept", &Util::FitAspectRatioH, 1080, 1920,
         {(1 - tall) * 0.5f, (1 - 1 / tall) * 0.5f, tall, 0.5f}, {(1 - tall) * 0.5f, 0, tall, 0.5f + (1 - 1 / tall) * 0.5f}},
        {"V is H", &Util::FitAspectRatioV, 1080, 1920,
         {(1 - tall) * 0.5f, (1 - 1 / tall) * 0.5f, tall, 0.5f}, {(1 - tall) * 0.5f, 0, tall, 0.5f + (1 - 1 / tall) * 0.5f}},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.width, c.height);
        Camera* camera = MakeCamera();
        // A half height makes the rows that keep the old height differ from those that overwrite
        // it.
        camera->rect = {0, 0, 1, 0.5f};
        LogCapture log;
        c.fit(14, 10, nullptr); // the main camera
        ExpectRect(camera->rect, c.handed, c.what);
        ExpectRect(camera->ClampedRect(), c.used, c.what);
        Vec3 world = camera->ScreenToWorldPoint({c.width * 0.5f, c.height * 0.5f, 0});
        EXPECT_TRUE(std::isfinite(world.x) && std::isfinite(world.y)) << c.what;
        EXPECT_TRUE(log.Contains("windowaspect=")) << c.what;
        // Removes this case's camera and lets a step pass, so that null finds the next case's
        // camera and not this one.
        engine.Destroy(&camera->gameObject());
        engine.Step(0.02f);
    }
}

TEST_F(UtilTest, TheLogNamesTheAspectAndItsScale) {
    Screen::SetSize(1920, 1080);
    Camera* camera = MakeCamera("Untagged");
    LogCapture log;
    // The scale is the window's aspect over the wanted one: 1.7777778 / (14 / 10) = 1.2698413.
    Util::FitAspectRatio(14, 10, camera);
    EXPECT_TRUE(log.Has("windowaspect=1.7777778 scaleheight=1.2698413")) << log.Joined();
    EXPECT_TRUE(log.Has("windowaspect=1.7777778 scaleheight=1.2698413 scalewidth=1.7777778")) << log.Joined();
    LogCapture none;
    Util::FitAspectRatio(14, 10, nullptr); // no main camera: nothing to fit
    EXPECT_EQ(none.Count("scalewidth"), 0);
}

TEST_F(UtilTest, FitIntoBoxColliderShrinksToTheFractionAndLeavesUnmeasurableObjectsAtOne) {
    engine.Add<PhysicsSystem>();
    GameObject* box = engine.CreateObject("Box");
    box->AddComponent<BoxCollider2D>()->size = {4, 4};
    GameObject* item = engine.CreateObject("Item");
    item->AddComponent<BoxCollider2D>()->size = {2, 1};
    item->transform().SetLocalScale({3, 3, 3});
    // Half of the 4 unit box is 2 units. The item's collider is 2 wide and 1 high, so the width
    // decides, and the scale must end between 0.99875 and 1 although it starts at 3.
    Util::FitIntoBoxCollider(item, box->GetComponent<BoxCollider2D>(), 0.5f);
    float s = item->transform().localScale().x;
    EXPECT_LT(2 * s, 2.0f);
    EXPECT_GT(2 * s, 2.0f - 0.0025f) << "the largest step below the width of the fraction";
    EXPECT_EQ(item->transform().localScale().z, s);

    GameObject* bare = engine.CreateObject("Bare");
    // Starting at 2 shows that the scale is really set back to 1 and not just left alone.
    bare->transform().SetLocalScale({2, 2, 2});
    LogCapture log;
    Util::FitIntoBoxCollider(bare, box->GetComponent<BoxCollider2D>(), 0.5f);
    EXPECT_EQ(bare->transform().localScale(), (Vec3{1, 1, 1})) << "no collider: no infinite or NaN scale";
    Util::FitIntoBoxCollider(item, nullptr, 0.5f);
    EXPECT_EQ(item->transform().localScale(), (Vec3{1, 1, 1})) << "no box: no negative scale";
    EXPECT_EQ(log.Count("nothing to measure"), 2);
}

TEST_F(UtilTest, NumberAndTimeTexts) {
    // Fractions of a second are cut, not rounded, so 75.9 counts as 75 s and gives 01:15. Hours
    // appear in the 3600 case and may grow past two digits.
    const std::pair<float, const char*> times[] = {
        {75.9f, "01:15"}, {3725, "01:02:05"}, {59.99f, "00:59"}, {3600, "01:00:00"}, {0, "00:00"}, {360000, "100:00:00"}};
    for (auto [t, text] : times) EXPECT_EQ(Util::GetTimeTextFromSeconds(t), text) << t;
    EXPECT_EQ(Util::GetTimeTextFromSeconds(NAN), "00:00");
    // Both values are beyond the int range, since 2147483647.0f rounds up to 2147483648 as a
    // float, and they must give the same limited text.
    EXPECT_EQ(Util::GetTimeTextFromSeconds(1e30f), Util::GetTimeTextFromSeconds(2147483647.0f));

    // Digits below the unit are cut: 12345 becomes 12K and 99999999 becomes 99M. The negative
    // number is written out in full.
    const std::pair<int, const char*> kilo[] = {{9999, "9,999"},       {10000, "10K"},           {12345, "12K"},
                                                {250000, "250K"},      {1234567, "1,234K"},      {15500000, "15M"},
                                                {99999999, "99M"},     {100000000, "100M"},      {1234567890, "1,234M"},
                                                {-12345, "-12,345"}};
    for (auto [n, text] : kilo) EXPECT_EQ(Util::KiloFormat(n), text) << n;

    struct Formatted {
        int num;
        bool suffix;
        const char* text;
    };
    // Here thousands keep one decimal when it is not zero, so 12345 gives 12.3 but 10000 gives 10,
    // while 15500000 is cut to 15. Without the suffix, the letter and its space both go.
    const Formatted formatted[] = {{9999, true, "9,999"},   {12345, true, "12.3 K"}, {12345, false, "12.3"},
                                   {10000, true, "10 K"},   {250000, true, "250 K"}, {250000, false, "250"},
                                   {15500000, true, "15 M"}};
    for (auto f : formatted) EXPECT_EQ(Util::FormatNumber(f.num, f.suffix), f.text) << f.num << " " << f.suffix;
}

TEST_F(UtilTest, DeviceKindsFromTheModelAndTheScreen) {
    LogCapture log;
    Device::SetModel("Amazon KFTT");
    EXPECT_TRUE(Util::IsKindle());
    EXPECT_TRUE(log.Has("SystemInfo.deviceModel=Amazon KFTT"));
    EXPECT_TRUE(log.Has("IsKindle=true"));
    Device::SetModel("amazon kftt");
    EXPECT_FALSE(Util::IsKindle());
    Device::SetModel("Fire AFTBAMR311");
    EXPECT_TRUE(Util::isTV());
    EXPECT_TRUE(Util::isAmazonTV());
    Device::SetModel("Pixel 7");
    EXPECT_FALSE(Util::isTV());
    EXPECT_FALSE(Util::IsIOS());

    Screen::SetSize(800, 480);
    Screen::SetDpi(160);
    EXPECT_TRUE(Util::IsTablet()) << "5 inches wide";
    // 800 / 161 is about 4.97 inches, just under the limit of 5 that 800 / 160 reaches exactly.
    Screen::SetDpi(161);
    EXPECT_FALSE(Util::IsTablet());
    Screen::SetDpi(0);
    EXPECT_TRUE(Util::IsTablet()) << "no density reads as a tablet";
}

TEST_F(UtilTest, ArrowsUpAndLeftOnTheAxesClearTheTouchFlag) {
    auto& input = engine.Add<InputSystem>();
    engine.CreateObject("Util")->AddComponent<Util>();
    struct Press {
        KeyCode key;
        bool clears;
    };
    // Right, Down, A and W clear the flag, while D and S leave it set.
    const Press presses[] = {{KeyCode::RightArrow, true}, {KeyCode::DownArrow, true}, {KeyCode::A, true},
                             {KeyCode::W, true},          {KeyCode::D, false},        {KeyCode::S, false}};
    for (auto p : presses) {
        Util::SetTouchDetected(true);
        input.QueueKey(p.key, true);
        engine.Step(0.02f);
        EXPECT_EQ(Util::IsTouchDetected(), !p.clears) << KeyName(p.key);
        input.QueueKey(p.key, false);
        // Without the wait, the axis value left by W could still clear the flag during the frame
        // that tests D.
        for (int i = 0; i < 20; ++i) engine.Step(0.02f); // the axis settles back to 0
    }
}

TEST_F(UtilTest, QuitSavesThenGoesToTheBackgroundOrEndsWithoutABridge) {
    int movedBack = 0;
    ActivityBridge::SetMoveTaskToBackHook([&] { ++movedBack; });
    Preferences::SetInt("quitProbe", 7);
    // With a hook set the app is moved back instead of ended, and the preferences must be on disk
    // by then, as a process in the background may be ended without notice.
    Util::CustomApplicationQuit();
    EXPECT_EQ(movedBack, 1);
    EXPECT_FALSE(engine.QuitRequested()) << "the process carries on in the background";
    EXPECT_TRUE(std::filesystem::exists(Preferences::FilePath()));

    ActivityBridge::SetMoveTaskToBackHook(nullptr);
    Util::CustomApplicationQuit();
    EXPECT_TRUE(engine.QuitRequested());
}

TEST_F(UtilTest, Debug2IsSilentUnlessADebugBuild) {
    GameObject* o = engine.CreateObject("Ctx");
    LogCapture log;
    Debug2::Log("a");
    Debug2::LogError("b", o);
    EXPECT_TRUE(log.Lines().empty());
    Debug2::isDebugBuild = true;
    Debug2::Log("a");
    Debug2::Log("b", o);
    Debug2::LogWarning("c");
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "MYLOG:a");
    // A context object puts its name after the text, and such a line goes without the MYLOG
    // prefix.
    EXPECT_EQ(log.Lines()[1].text, "b (Ctx)");
    EXPECT_EQ(log.Lines()[2].level, LogLevel::Warning);
}

} // namespace
