/*
 * Hands the component types of this folder to the platform's registry from a single function.
 * Register is a template over the component class, so each class's header is included here, and
 * that makes this the one place that depends on them all.
 */
#include "scenery/SceneryComponents.h"

#include "platform/ComponentRegistry.h"
#include "scenery/BackdropSpinScript.h"
#include "scenery/BackgroundOrientationHandler.h"
#include "scenery/BackgroundPropSpawner.h"
#include "scenery/BurstParticleScript.h"
#include "scenery/BurstingObjectScript.h"
#include "scenery/DemoBehaviour.h"
#include "scenery/DestroyOnStart.h"
#include "scenery/DisableSystemUI.h"
#include "scenery/FrameRateDisplay.h"
#include "scenery/HUDFPSOLD.h"
#include "scenery/MoveInsideBounds.h"
#include "scenery/MoveInsideScreen.h"
#include "scenery/MoveSomeSteps.h"
#include "scenery/ParallaxJQ.h"
#include "scenery/Projectile.h"
#include "scenery/RCGRemoveAfter.h"
#include "scenery/RotatingGemScript.h"
#include "scenery/RotationScript.h"
#include "scenery/SkyBG.h"
#include "scenery/TestController.h"

// A new scenery component needs its include above and a line here; without the line this function
// does not make its type known, and scene files that name it depend on that.
void RegisterSceneryComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ParallaxJQ>();
    ComponentRegistry::Register<SkyBG>();
    ComponentRegistry::Register<BackgroundPropSpawner>();
    ComponentRegistry::Register<BackgroundOrientationHandler>();
    ComponentRegistry::Register<MoveInsideBounds>();
    ComponentRegistry::Register<MoveInsideScreen>();
    ComponentRegistry::Register<MoveSomeSteps>();
    ComponentRegistry::Register<BurstParticleScript>();
    ComponentRegistry::Register<BurstingObjectScript>();
    ComponentRegistry::Register<RotatingGemScript>();
    ComponentRegistry::Register<RotationScript>();
    ComponentRegistry::Register<BackdropSpinScript>();
    ComponentRegistry::Register<RCGRemoveAfter>();
    ComponentRegistry::Register<DestroyOnStart>();
    ComponentRegistry::Register<HUDFPSOLD>();
    ComponentRegistry::Register<FrameRateDisplay>();
    ComponentRegistry::Register<TestController>();
    ComponentRegistry::Register<DemoBehaviour>();
    // This type and the next reflect no fields but are still registered, so that objects carrying
    // them load.
    ComponentRegistry::Register<Projectile>();
    ComponentRegistry::Register<DisableSystemUI>();
}
