#include "screens/ScreenComponents.h"

#include "platform/ComponentRegistry.h"
#include "screens/CardSetSelectScreenController.h"
#include "screens/FirstScreenController.h"
#include "screens/GameScreenController.h"
#include "screens/GameWonScreenController.h"
#include "screens/HelpBoardController.h"
#include "screens/HelpScreenController.h"
#include "screens/InfoBoardController.h"
#include "screens/LevelSelectScreenController.h"
#include "screens/LoadingLevelSelectorScreenController.h"
#include "screens/LoadingScreenController.h"
#include "screens/PauseBoardController.h"
#include "screens/PlainTitleScreenController.h"
#include "screens/TitleBoardController.h"
#include "screens/TitleScreenController.h"
#include "screens/WinBoardController.h"
#include "screens/WinGameScreenController.h"
#include "screens/WorldSelectScreenController.h"
#include "screens/base/ScreenController.h"
#include "widgets/LevelLauncher.h"

void RegisterScreenComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ScreenController>();
    ComponentRegistry::Register<FirstScreenController>();
    ComponentRegistry::Register<LoadingScreenController>();
    ComponentRegistry::Register<PlainTitleScreenController>();
    ComponentRegistry::Register<GameScreenController>();
    ComponentRegistry::Register<PauseBoardController>();
    ComponentRegistry::Register<TitleScreenController>();
    ComponentRegistry::Register<TitleBoardController>();
    ComponentRegistry::Register<HelpBoardController>();
    ComponentRegistry::Register<InfoBoardController>();
    ComponentRegistry::Register<WinBoardController>();
    ComponentRegistry::Register<HelpScreenController>();
    ComponentRegistry::Register<WinGameScreenController>();
    ComponentRegistry::Register<GameWonScreenController>();
    ComponentRegistry::Register<WorldSelectScreenController>();
    ComponentRegistry::Register<LevelSelectScreenController>();
    ComponentRegistry::Register<CardSetSelectScreenController>();
    ComponentRegistry::Register<LoadingLevelSelectorScreenController>();
    // The level buttons below the screens change scene through the loading screen.
    LevelLauncher::goTo = &LoadingScreenController::GoTo;
}
