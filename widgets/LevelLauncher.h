#pragma once
// How the buttons and dialogs below the screens change scene: through the loading screen when the screens have
// installed their hand-over (goTo stores the target and loads "LoadingScene"); without them it logs
// and loads the target directly.
#include <string>

struct LevelLauncher {
    using GoToFunction = void (*)(const std::string& sceneName);
    static inline GoToFunction goTo = nullptr;
    static void GoTo(const std::string& sceneName);
};
