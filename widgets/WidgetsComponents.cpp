/*
 * Registers nine display widgets, such as bars, counting texts and effects, with the component
 * registry. RegisterWidgetComponents names the same nine among its longer list.
 */
#include "widgets/WidgetsComponents.h"

#include "platform/ComponentRegistry.h"
#include "widgets/CountingText.h"
#include "widgets/CrossFade.h"
#include "widgets/HealthBar.h"
#include "widgets/HealthTextBar.h"
#include "widgets/PulsationScript.h"
#include "widgets/ScorePopupItem.h"
#include "widgets/StarScript.h"
#include "widgets/TimeCountingText.h"
#include "widgets/TopBar.h"

// The set holds no buttons or swiping planes; those are registered by RegisterWidgetComponents
// alone.
void RegisterWidgetsComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<TopBar>();
    ComponentRegistry::Register<HealthBar>();
    ComponentRegistry::Register<HealthTextBar>();
    ComponentRegistry::Register<CountingText>();
    ComponentRegistry::Register<TimeCountingText>();
    ComponentRegistry::Register<ScorePopupItem>();
    ComponentRegistry::Register<PulsationScript>();
    ComponentRegistry::Register<CrossFade>();
    ComponentRegistry::Register<StarScript>();
}
