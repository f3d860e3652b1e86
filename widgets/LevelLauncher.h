#pragma once
// How a button below the screens changes scene: through the loading screen when the screens have
// installed their hand-over (goTo stores the target and loads "LoadingScene"); without them it logs
// and loads the target directly.
#include <string>

struct LevelLauncher {
    using GoToFunction = void (*)(const std::string& sceneName);
    static inline GoToFunction goTo = nullptr;
    static void GoTo(const std::string& sceneName);
};
