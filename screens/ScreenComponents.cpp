#include "screens/ScreenComponents.h"

#include "platform/ComponentRegistry.h"
#include "screens/FirstScreenController.h"
#include "screens/LoadingScreenController.h"
#include "screens/PlainTitleScreenController.h"
#include "screens/base/ScreenController.h"

void RegisterScreenComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ScreenController>();
    ComponentRegistry::Register<FirstScreenController>();
    ComponentRegistry::Register<LoadingScreenController>();
    ComponentRegistry::Register<PlainTitleScreenController>();
}
