/*
 * Routes a scene change through the installed function pointer; the warning and the direct load
 * run only while goTo is null.
 */
#include "widgets/LevelLauncher.h"

#include "platform/Engine.h"
#include "platform/Log.h"

void LevelLauncher::GoTo(const std::string& sceneName) {
    if (goTo) {
        goTo(sceneName);
        return;
    }
    platform::Log::Warning("LevelLauncher: no loading screen, loading ", sceneName, " directly");
    platform::Engine::Current().LoadScene(sceneName);
}
