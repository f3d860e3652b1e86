/*
 * Gives the game its identity, its way out to a browser and its quit, background and frame-rate
 * controls. Identity, URL hook and the record of opened URLs live in one AppState held by the
 * current engine and created on first use. The identity is read from app.json when it is first
 * asked for, unless LoadSettings ran earlier; a URL must pass UrlPolicy before it is recorded or
 * launched.
 */
#include "platform/services/Application.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/ActivityBridge.h"
#include "platform/services/SystemUrlLauncher.h"
#include "platform/services/UrlPolicy.h"

namespace platform {
namespace {

// The current engine's application identity and URL hook.
struct AppState {
    bool loaded = false;
    std::string identifier = Application::kDefaultIdentifier;
    std::string productName = Application::kDefaultProductName;
    Application::UrlLauncher launcher;
    std::vector<std::string> opened;
};

AppState& State() { return Engine::Current().FindOrAdd<AppState>(); }

void EnsureLoaded() {
    if (!State().loaded) Application::LoadSettings(Application::SettingsPath("app.json"));
}

// Needs at least two dot-separated parts, each starting with a letter: "com.game" passes, "game"
// and "com.2d" do not. The length test comes first, so a long text never reaches the regex.
bool IsPackageName(const std::string& s) {
    static const std::regex pattern("[A-Za-z][A-Za-z0-9_]*(\\.[A-Za-z][A-Za-z0-9_]*)+");
    return s.size() <= 150 && std::regex_match(s, pattern);
}

} // namespace

std::filesystem::path Application::SettingsPath(std::string_view fileName) {
    std::filesystem::path root = "assets";
    // Without a current engine the relative root stays, so a path can be had before one is built.
    if (Engine::HasCurrent() && !Engine::Current().AssetRoot().empty()) root = Engine::Current().AssetRoot();
    return root / "settings" / std::string(fileName);
}

void Application::LoadSettings(const std::filesystem::path& file) {
    AppState& s = State();
    // Set before the file is read, so a missing or broken file is not tried again by every getter.
    // The defaults are restored next, so a reload keeps nothing from the previous file.
    s.loaded = true;
    s.identifier = kDefaultIdentifier;
    s.productName = kDefaultProductName;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    // The false turns a parse error into a discarded value instead of an exception.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warning("Application: ", file.string(), " is not a JSON object; using the built-in identity");
        return;
    }
    if (auto it = doc.find("identifier"); it != doc.end()) {
        if (it->is_string() && IsPackageName(it->get<std::string>())) s.identifier = it->get<std::string>();
        else Log::Warning("Application: identifier in ", file.string(), " is not a package name; using ", kDefaultIdentifier);
    }
    if (auto it = doc.find("productName"); it != doc.end()) {
        if (it->is_string() && !it->get<std::string>().empty() && it->get<std::string>().size() <= 200)
            s.productName = it->get<std::string>();
        else Log::Warning("Application: productName in ", file.string(), " is not a name; using ", kDefaultProductName);
    }
}

const std::string& Application::Identifier() {
    EnsureLoaded();
    return State().identifier;
}

const std::string& Application::ProductName() {
    EnsureLoaded();
    return State().productName;
}

bool Application::OpenURL(const std::string& url) {
    std::string why = UrlPolicy::Check(url);
    if (!why.empty()) {
        Log::Warning("Application.OpenURL refused (", why, "): ", UrlPolicy::ForLog(url.substr(0, 80)));
        return false;
    }
    AppState& s = State();
    // Recorded before launching, so the list also holds URLs whose launcher then returned false.
    // The hook is asked before the browser-off check and so runs even when launching is disabled.
    s.opened.push_back(url);
    if (s.launcher) return s.launcher(url);
    if (SystemUrlLauncher::LaunchingDisabled()) {
        Log::Info("Application.OpenURL (browser off, recorded only): ", UrlPolicy::ForLog(url));
        return true;
    }
    Log::Info("Application.OpenURL ", UrlPolicy::ForLog(url));
    return SystemUrlLauncher::Launch(url);
}

void Application::SetUrlLauncher(UrlLauncher launcher) { State().launcher = std::move(launcher); }
const std::vector<std::string>& Application::OpenedUrls() { return State().opened; }
void Application::ClearOpenedUrls() { State().opened.clear(); }

void Application::Quit() {
    if (!Engine::HasCurrent()) {
        Log::Warning("Application.Quit: no engine is running");
        return;
    }
    Engine::Current().RequestQuit();
}

bool Application::MoveToBackground() {
    // Asked first because MoveTaskToBack throws without a bridge.
    if (!ActivityBridge::Available()) {
        Log::Warning("Application.MoveToBackground: this backend cannot go to the background");
        return false;
    }
    ActivityBridge::MoveTaskToBack(true);
    return true;
}

void Application::ReclaimMemory() { Log::Info("Application.ReclaimMemory: nothing to reclaim on this platform"); }

int Application::TargetFrameRate() { return Time::targetFrameRate(); }

void Application::SetTargetFrameRate(int framesPerSecond) {
    // 0 and -5 are refused and the old rate stays; -1 and 1 pass.
    if (framesPerSecond < 1 && framesPerSecond != -1) {
        Log::Warning("Application.SetTargetFrameRate: ", framesPerSecond, " is not a frame rate; keeping ",
                     Time::targetFrameRate());
        return;
    }
    Time::SetTargetFrameRate(framesPerSecond);
}

} // namespace platform
