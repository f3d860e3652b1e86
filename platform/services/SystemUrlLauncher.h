#pragma once
// Hands a URL to the desktop's opener (xdg-open) without a shell: the URL is one argument of a
// program started by fork and exec, detached so it never becomes a zombie of the game. Returns
// false when the process could not be started (the opener's own failures are not seen).
#include <string>

namespace platform {

class SystemUrlLauncher {
public:
    static bool Launch(const std::string& url, const std::string& program = "xdg-open");
    // CI=true or NOVARAIDER_NO_BROWSER=1: URLs are recorded but no program is started.
    static bool LaunchingDisabled();
};

} // namespace platform
