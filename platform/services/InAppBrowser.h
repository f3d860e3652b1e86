#pragma once
// Opens a page for the player. On the desktop there is no browser inside the game: the URL goes to
// the operating system (Application::OpenURL, same rules) and each request is recorded with its
// display options. Static faces over the current engine's history, main thread only.
#include <string>
#include <vector>

namespace platform {

class InAppBrowser {
public:
    struct DisplayOptions {
        bool displayURLAsPageTitle = false;
        bool hidesTopBar = false;
        std::string pageTitle;
        std::string backButtonText;
    };
    struct Opened {
        std::string url;
        DisplayOptions options;
        bool accepted = false;
    };

    // True when the URL was accepted and handed on.
    static bool OpenURL(const std::string& url);
    static bool OpenURL(const std::string& url, const DisplayOptions& options);
    static const std::vector<Opened>& History();
    static void ClearHistory();
};

} // namespace platform
