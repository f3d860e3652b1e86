#pragma once
// The running application as the game sees it: its identifier and product name (from
// <assets>/settings/app.json, with built-in defaults), opening a URL through the operating system,
// quitting, going to the background, reclaiming memory and the target frame rate. Static faces, main
// thread only, over the current engine's state: a new engine starts at the defaults.
//
// app.json: {"identifier": "com.novaraider.game", "productName": "Nova Raider"}. An identifier that
// is not a dotted package name, or a product name that is empty or not text, is logged and the
// default kept: both go into URLs and log lines.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Application {
public:
    static constexpr const char* kDefaultIdentifier = "com.novaraider.game";
    static constexpr const char* kDefaultProductName = "Nova Raider";

    static const std::string& Identifier();
    static const std::string& ProductName();
    // Reads app.json now (a missing file means the defaults, without a log line).
    static void LoadSettings(const std::filesystem::path& file);
    // <asset root of the current engine, or "assets">/settings/<fileName>.
    static std::filesystem::path SettingsPath(std::string_view fileName);

    // Opens an http, https or market URL with the desktop's opener; anything else is refused and
    // logged (UrlPolicy). An accepted URL is recorded whether or not a program is started. True when
    // accepted and handed on.
    static bool OpenURL(const std::string& url);
    // Replaces the opener (tests, other platforms); null restores the system one, which starts
    // nothing under CI=true or NOVARAIDER_NO_BROWSER=1. Returns whether the URL was handed on.
    using UrlLauncher = std::function<bool(const std::string& url)>;
    static void SetUrlLauncher(UrlLauncher launcher);
    static const std::vector<std::string>& OpenedUrls();
    static void ClearOpenedUrls();

    // Asks the current engine to stop after this frame.
    static void Quit();
    // Sends the game to the background (the desktop window is minimised) through the hook the
    // backend sets on ActivityBridge; false and a log line when there is none.
    static bool MoveToBackground();
    // Nothing to give back on the desktop; logs that it was asked.
    static void ReclaimMemory();

    // Time::targetFrameRate(); -1 is as fast as the display allows, other values below 1 are refused.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
};

} // namespace platform
