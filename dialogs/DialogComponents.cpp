/*
 * Hands the dialog component types to the registry, one call per type. A base class and the
 * dialogs derived from it are registered separately, so a new dialog type needs its own line here
 * as well as its include.
 */
#include "dialogs/DialogComponents.h"

#include "dialogs/CantPlayLevelDialogController.h"
#include "dialogs/DialogClosedSubscription.h"
#include "dialogs/EndLevelDialogController.h"
#include "dialogs/EndStarScript.h"
#include "dialogs/GenericDialogController.h"
#include "dialogs/MotionToggleButton.h"
#include "dialogs/OptionsDialogController.h"
#include "dialogs/PromoPopupController.h"
#include "dialogs/TutorialDialogsController.h"
#include "dialogs/LostLevelDialogController.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/ComponentRegistry.h"

void RegisterDialogComponents() {
    platform::ComponentRegistry::Register<GenericDialogController>();
    platform::ComponentRegistry::Register<YesNoDialogController>();
    platform::ComponentRegistry::Register<OptionsDialogController>();
    platform::ComponentRegistry::Register<TutorialDialogsController>();
    platform::ComponentRegistry::Register<PromoPopupController>();
    platform::ComponentRegistry::Register<EndLevelDialogController>();
    platform::ComponentRegistry::Register<EndStarScript>();
    platform::ComponentRegistry::Register<LostLevelDialogController>();
    platform::ComponentRegistry::Register<CantPlayLevelDialogController>();
    // Besides being registered, this one is added in code:
    // EndLevelDialogController::SubscribeDialogClosed puts it on the subscriber's object to end
    // the subscription with that object.
    platform::ComponentRegistry::Register<DialogClosedSubscription>();
    platform::ComponentRegistry::Register<MotionToggleButton>();
}
