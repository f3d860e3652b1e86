/*
 * Checks how URLs leave the application, where its name and identifier come from, and how it
 * quits, goes to the background and sets its frame rate. The fixture swaps the URL launcher for
 * one that records into a list, and gives each test a folder of its own. Two tests go further and
 * start a small shell script in place of the system opener, then read from a file what arguments
 * it was given. That script runs as another process, so its file has to be waited for.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "TextFiles.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/ActivityBridge.h"
#include "platform/services/Application.h"
#include "platform/services/Device.h"
#include "platform/services/InAppBrowser.h"
#include "platform/services/SystemUrlLauncher.h"

using namespace platform;
namespace fs = std::filesystem;

using testing_support::ReadText;

namespace {

// Waits for a file a child process writes; the deadline only bounds a failure.
bool WaitForFile(const fs::path& p) {
    // The steady clock does not jump when the system time is changed, so the limit stays 10 s.
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < end) {
        // With an error code a file that is not there yet simply counts as not ready; the other
        // overloads would throw.
        std::error_code ec;
        if (fs::exists(p, ec) && fs::file_size(p, ec) > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

class ApplicationTest : public testing::Test {
protected:
    ApplicationTest() {
        // Replaces the system opener before a test can open anything. Returning true tells the
        // caller that the launch worked.
        Application::SetUrlLauncher([this](const std::string& url) {
            launched.push_back(url);
            return true;
        });
        // The process id separates runs at the same time, and the test name separates the tests
        // within one run.
        dir = fs::temp_directory_path() /
              ("nr_app_" + std::to_string(::getpid()) + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run with the same process id may have left.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ApplicationTest() override {
        fs::remove_all(dir);
    }

    // A stand-in opener: writes how many arguments it got and the first one.
    fs::path FakeOpener(const std::string& name, const fs::path& out) {
        fs::path script = dir / name;
        // The script writes to a .part file and then renames it. The final name therefore appears
        // with its full content, and WaitForFile cannot catch it half written.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n%s\\n' \"$#\" \"$1\" > '" << out.string() << ".part'\nmv '"
                              << out.string() << ".part' '" << out.string() << "'\n";
        // Without the execute permission the script could not be started as a program.
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    Engine engine;
    fs::path dir;
    std::vector<std::string> launched;
};

TEST_F(ApplicationTest, OnlyWebAndStoreUrlsReachTheOpener) {
    struct Case {
        std::string url;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {"https://novaraider.example/links/policy.html?app=com.novaraider.game", true},
        {"http://novaraider.example/", true},
        {"HTTPS://NOVARAIDER.EXAMPLE/", true},
        {"market://details?id=com.novaraider.game", true},
        {"https://novaraider.example/a;b=c", true}, // ';' is a URL character; it stays one argument
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"data:text/html,hi", false},
        {"https://novaraider.example/ ; rm -rf ~", false},
        {"https://novaraider.example/\nx", false},
        {"https://novaraider.example/\"$(id)\"", false},
        {"https://", false},
        {"https:///path", false},
        {"market://", false},
        {"", false},
        {" https://novaraider.example/", false},
        {"https://novaraider.example/" + std::string(3000, 'a'), false},
    };
    for (const auto& c : cases) {
        launched.clear();
        // A fresh capture for each case, so the message of one refused URL is not taken for that
        // of the next.
        LogCapture log;
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        EXPECT_EQ(launched.size(), c.accepted ? 1u : 0u) << c.url;
        EXPECT_EQ(log.Contains("Application.OpenURL refused"), !c.accepted) << c.url;
        // A refused URL may hold a line break itself; it must not reach the log as one, or a
        // single message would look like two.
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find('\n'), std::string::npos);
    }
    // The launched list is cleared for each case, but this record adds up over the loop: five of
    // the cases are accepted.
    EXPECT_EQ(Application::OpenedUrls().size(), 5u) << "every accepted URL is recorded";
}

TEST_F(ApplicationTest, TheSystemOpenerGetsTheUrlAsOneArgumentWithoutAShell) {
    fs::path out = dir / "args.txt";
    // $IFS stands in for the spaces that the rules for URLs forbid. If a shell did read this text,
    // touch would create the marker file.
    fs::path marker = dir / "pwned";
    // Through a shell the ';' would end the command and run touch.
    std::string url = "https://novaraider.example/x;touch$IFS" + marker.string() + ";$(touch$IFS" + marker.string() + ")";
    ASSERT_TRUE(SystemUrlLauncher::Launch(url, FakeOpener("opener.sh", out).string()));
    ASSERT_TRUE(WaitForFile(out));
    // The leading 1 is the argument count: the whole URL arrived as one argument, with its special
    // characters unchanged.
    EXPECT_EQ(ReadText(out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));

    LogCapture log;
    // A program that cannot be started has to be reported to the caller, not just fail in the
    // child process.
    EXPECT_FALSE(SystemUrlLauncher::Launch("https://novaraider.example/", (dir / "no-such-opener").string()));
    EXPECT_TRUE(log.Contains("could not run"));
}

TEST_F(ApplicationTest, UnderCiOrTheBrowserSwitchNothingIsStarted) {
    const char* oldPath = std::getenv("PATH");
    // Copied at once, because the pointer from getenv may no longer be valid after the setenv
    // calls below.
    std::string savedPath = oldPath ? oldPath : "";
    const char* oldCi = std::getenv("CI");
    std::string savedCi = oldCi ? oldCi : "";
    fs::path out = dir / "opened.txt";
    // It carries the name of the usual Linux opener, and its folder is put first in PATH, so a
    // lookup finds it before a real one.
    FakeOpener("xdg-open", out);
    setenv("PATH", (dir.string() + ":" + savedPath).c_str(), 1);
    // CI alone is enough to keep the opener from starting, which would hide the effect of the
    // switch tested here.
    unsetenv("CI");
    // Takes out the fixture's recording launcher, so the calls below go the way of the system
    // opener.
    Application::SetUrlLauncher(nullptr);

    setenv("NOVARAIDER_NO_BROWSER", "1", 1);
    // The call still reports success and the URL is still recorded; just the start of the opener
    // is left out.
    EXPECT_TRUE(Application::OpenURL("https://novaraider.example/first"));
    // Then the system opener for real: it writes the file; had the first call started it too,
    // the first URL would be there.
    unsetenv("NOVARAIDER_NO_BROWSER");
    EXPECT_TRUE(Application::OpenURL("https://novaraider.example/second"));
    // The result is kept and asserted further down, because a failing ASSERT here would leave the
    // test with PATH and CI still changed.
    bool written = WaitForFile(out);

    setenv("PATH", savedPath.c_str(), 1);
    if (oldCi) setenv("CI", savedCi.c_str(), 1);
    ASSERT_TRUE(written);
    EXPECT_EQ(ReadText(out), "1\nhttps://novaraider.example/second\n");
    EXPECT_EQ(Application::OpenedUrls(),
              (std::vector<std::string>{"https://novaraider.example/first", "https://novaraider.example/second"}));
}

TEST_F(ApplicationTest, InAppBrowserGoesThroughTheSameRulesAndRecordsOptions) {
    InAppBrowser::DisplayOptions o;
    o.displayURLAsPageTitle = true;
    EXPECT_TRUE(InAppBrowser::OpenURL("https://novaraider.example/links/ads.html?app=com.novaraider.game", o));
    EXPECT_FALSE(InAppBrowser::OpenURL("file:///etc/passwd"));
    // The history keeps refused calls as well, marked as not accepted, while the launcher sees the
    // accepted one alone.
    ASSERT_EQ(InAppBrowser::History().size(), 2u);
    EXPECT_TRUE(InAppBrowser::History()[0].options.displayURLAsPageTitle);
    EXPECT_TRUE(InAppBrowser::History()[0].accepted);
    EXPECT_FALSE(InAppBrowser::History()[1].accepted);
    EXPECT_EQ(launched, (std::vector<std::string>{"https://novaraider.example/links/ads.html?app=com.novaraider.game"}));
}

TEST_F(ApplicationTest, IdentityComesFromTheSettingsFileWithSafeFallbacks) {
    EXPECT_EQ(Application::Identifier(), "com.novaraider.game");
    EXPECT_EQ(Application::ProductName(), "Nova Raider");

    fs::create_directories(dir / "settings");
    std::ofstream(dir / "settings" / "app.json") << R"({"identifier": "org.example.raider", "productName": "Raider X"})";
    // SettingsPath looks below the asset root, so the root must be set before the path is asked
    // for.
    engine.SetAssetRoot(dir);
    Application::LoadSettings(Application::SettingsPath("app.json"));
    EXPECT_EQ(Application::Identifier(), "org.example.raider");
    EXPECT_EQ(Application::ProductName(), "Raider X");

    // The identifier goes into store and policy URLs: anything but a package name is refused.
    std::ofstream(dir / "settings" / "app.json", std::ios::trunc)
        << R"({"identifier": "com.x&evil=1#", "productName": ""})";
    LogCapture log;
    Application::LoadSettings(dir / "settings" / "app.json");
    // A refused identifier falls back to the built-in one, not to org.example.raider from the
    // earlier load.
    EXPECT_EQ(Application::Identifier(), "com.novaraider.game");
    EXPECT_EQ(Application::ProductName(), "Nova Raider");
    // One message for each of the two refused values.
    EXPECT_EQ(log.Count("Application:"), 2);
}

TEST_F(ApplicationTest, QuitBackgroundAndFrameRate) {
    Application::Quit();
    EXPECT_TRUE(engine.QuitRequested());

    LogCapture log;
    EXPECT_FALSE(ActivityBridge::Available());
    // The bridge itself throws when there is no hook, while Application catches that and turns it
    // into false and a log message.
    EXPECT_THROW(ActivityBridge::MoveTaskToBack(true), ActivityBridgeError);
    EXPECT_FALSE(Application::MoveToBackground());
    EXPECT_TRUE(log.Contains("cannot go to the background"));

    int minimised = 0;
    ActivityBridge::SetMoveTaskToBackHook([&] { ++minimised; });
    EXPECT_NO_THROW(ActivityBridge::MoveTaskToBack(true));
    EXPECT_TRUE(Application::MoveToBackground());
    // Once through the bridge directly and once through Application.
    EXPECT_EQ(minimised, 2);

    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    EXPECT_EQ(Time::targetFrameRate(), 60);
    Application::SetTargetFrameRate(0);
    // Zero is ignored and the earlier 60 stays, whereas -1 below is taken as a value.
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    Application::SetTargetFrameRate(-1);
    EXPECT_EQ(Application::TargetFrameRate(), -1);
}

TEST(DeviceTest, TheDesktopIsNeitherAndroidNorIos) {
    Engine engine; // the model set is the engine's
    EXPECT_EQ(Device::Platform(), "desktop");
    EXPECT_FALSE(Device::IsAndroid());
    EXPECT_FALSE(Device::IsIOS());
    EXPECT_FALSE(Device::Model().empty());
    Device::SetModel("AFTB");
    EXPECT_EQ(Device::Model(), "AFTB");
    Device::SetModel("");
    EXPECT_NE(Device::Model(), "AFTB");
}

} // namespace
