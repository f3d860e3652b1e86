/*
 * Counts frames down and then asks for the level-select scene. From the default of 4, the fourth
 * Update finds 1 and loads; later ones see 0 or less, so it loads once.
 */
#include "screens/LoadingLevelSelectorScreenController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"

void LoadingLevelSelectorScreenController::Reflect(platform::TypeBuilder<LoadingLevelSelectorScreenController>& b) {
    b.Field<&LoadingLevelSelectorScreenController::counter>();
}

void LoadingLevelSelectorScreenController::Start() {
    platform::Log::Info("LoadingLevelSelectorScreenController");
    BaseStart();
}

void LoadingLevelSelectorScreenController::Update() {
    if (counter-- == 1) platform::Engine::Current().LoadScene("LevelSelectScene");
}
