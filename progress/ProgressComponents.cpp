/*
 * Registers the level manager, the two picture-puzzle level components and the shared helper
 * component with the component registry, one Register call per type.
 */
#include "progress/ProgressComponents.h"

#include "platform/ComponentRegistry.h"
#include "progress/LevelManager.h"
#include "progress/SliderLevel.h"
#include "progress/SliderLevelPack.h"
#include "progress/Util.h"

void RegisterProgressComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<LevelManager>();
    ComponentRegistry::Register<SliderLevel>();
    ComponentRegistry::Register<SliderLevelPack>();
    ComponentRegistry::Register<Util>();
}
