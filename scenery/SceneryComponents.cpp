#include "scenery/SceneryComponents.h"

#include "platform/ComponentRegistry.h"
#include "scenery/BackgroundOrientationHandler.h"
#include "scenery/BackgroundPropSpawner.h"
#include "scenery/MoveInsideBounds.h"
#include "scenery/MoveInsideScreen.h"
#include "scenery/MoveSomeSteps.h"
#include "scenery/ParallaxJQ.h"
#include "scenery/SkyBG.h"

void RegisterSceneryComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ParallaxJQ>();
    ComponentRegistry::Register<SkyBG>();
    ComponentRegistry::Register<BackgroundPropSpawner>();
    ComponentRegistry::Register<BackgroundOrientationHandler>();
    ComponentRegistry::Register<MoveInsideBounds>();
    ComponentRegistry::Register<MoveInsideScreen>();
    ComponentRegistry::Register<MoveSomeSteps>();
}
