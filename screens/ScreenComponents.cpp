/*
 * Makes the screen types known to the component registry and gives the level launcher its way of
 * changing scene. It has to run before a scene or template that uses these types is read.
 */
#include "screens/ScreenComponents.h"

#include "platform/ComponentRegistry.h"
#include "screens/CardSetSelectScreenController.h"
#include "screens/FirstScreenController.h"
#include "screens/LevelSelectScreenController.h"
#include "screens/LoadingLevelSelectorScreenController.h"
#include "screens/LoadingScreenController.h"
#include "screens/PlainTitleScreenController.h"
#include "screens/WorldSelectScreenController.h"
#include "screens/base/ScreenController.h"
#include "widgets/LevelLauncher.h"

void RegisterScreenComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ScreenController>();
    ComponentRegistry::Register<FirstScreenController>();
    ComponentRegistry::Register<LoadingScreenController>();
    ComponentRegistry::Register<PlainTitleScreenController>();
    ComponentRegistry::Register<WorldSelectScreenController>();
    ComponentRegistry::Register<LevelSelectScreenController>();
    ComponentRegistry::Register<CardSetSelectScreenController>();
    ComponentRegistry::Register<LoadingLevelSelectorScreenController>();
    // The level buttons below the screens change scene through the loading screen.
    LevelLauncher::goTo = &LoadingScreenController::GoTo;
}
