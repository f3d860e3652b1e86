/*
 * Hands the widget component types to the component registry, one Register call per type. The
 * calls take no arguments: the type is the template parameter, which is why each widget's header
 * is included here. The function keeps no state and returns nothing, so its whole effect lies in
 * the registry. A new widget needs both its include and its Register line.
 */
#include "widgets/WidgetComponents.h"

#include "platform/ComponentRegistry.h"
#include "widgets/ButtonController.h"
#include "widgets/CardSetButton.h"
#include "widgets/CloseDialogButton.h"
#include "widgets/CountingText.h"
#include "widgets/CrossFade.h"
#include "widgets/DifficultyButton.h"
#include "widgets/EnemyScorePopups.h"
#include "widgets/GGUIButton.h"
#include "widgets/GenericButton.h"
#include "widgets/HealthBar.h"
#include "widgets/HealthTextBar.h"
#include "widgets/IButtonHandler.h"
#include "widgets/InfoButton.h"
#include "widgets/KeypadToggleButton.h"
#include "widgets/MusicToggleButton.h"
#include "widgets/OptionsButton.h"
#include "widgets/PassThroughPlane.h"
#include "widgets/PulsationScript.h"
#include "widgets/RubberButton.h"
#include "widgets/ScorePopupItem.h"
#include "widgets/ScreenButtonHandler.h"
#include "widgets/ScrollingPlane.h"
#include "widgets/SoundToggleButton.h"
#include "widgets/StarScript.h"
#include "widgets/TimeCountingText.h"
#include "widgets/TouchControl.h"
#include "widgets/ToggleButton.h"
#include "widgets/TopBar.h"
#include "widgets/SwipingPlane.h"
#include "widgets/UndoButton.h"
#include "widgets/WorldButton.h"
#include "widgets/WorldSelectSwipingPlane.h"

using platform::ComponentRegistry;

// Nine of these types, from TopBar to StarScript, are registered by RegisterWidgetsComponents as
// well, so renaming or removing one of them means editing both functions.
void RegisterWidgetComponents() {
    ComponentRegistry::Register<ScreenButtonHandler>();
    ComponentRegistry::Register<IButtonHandler>();
    ComponentRegistry::Register<PassThroughPlane>();
    ComponentRegistry::Register<GenericButton>();
    // RubberButton stands ahead of UndoButton and WorldButton, which derive from it, and
    // GenericButton, an ancestor of WorldButton, comes earlier still. Keep a base above its
    // derived types when adding a line.
    ComponentRegistry::Register<RubberButton>();
    ComponentRegistry::Register<ToggleButton>();
    ComponentRegistry::Register<SoundToggleButton>();
    ComponentRegistry::Register<MusicToggleButton>();
    ComponentRegistry::Register<KeypadToggleButton>();
    ComponentRegistry::Register<OptionsButton>();
    ComponentRegistry::Register<UndoButton>();
    ComponentRegistry::Register<InfoButton>();
    ComponentRegistry::Register<CloseDialogButton>();
    ComponentRegistry::Register<DifficultyButton>();
    ComponentRegistry::Register<GGUIButton>();
    ComponentRegistry::Register<ButtonController>();
    ComponentRegistry::Register<TouchControl>();
    ComponentRegistry::Register<TopBar>();
    ComponentRegistry::Register<EnemyScorePopups>();
    ComponentRegistry::Register<HealthBar>();
    ComponentRegistry::Register<HealthTextBar>();
    ComponentRegistry::Register<CountingText>();
    ComponentRegistry::Register<TimeCountingText>();
    ComponentRegistry::Register<ScorePopupItem>();
    ComponentRegistry::Register<PulsationScript>();
    ComponentRegistry::Register<CrossFade>();
    ComponentRegistry::Register<StarScript>();
    ComponentRegistry::Register<SwipingPlane>();
    // Derives from SwipingPlane, registered just above.
    ComponentRegistry::Register<WorldSelectSwipingPlane>();
    ComponentRegistry::Register<ScrollingPlane>();
    ComponentRegistry::Register<WorldButton>();
    ComponentRegistry::Register<CardSetButton>();
}
