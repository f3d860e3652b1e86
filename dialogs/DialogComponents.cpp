#include "dialogs/DialogComponents.h"

#include "dialogs/GenericDialogController.h"
#include "dialogs/OptionsDialogController.h"
#include "dialogs/PromoPopupController.h"
#include "dialogs/TutorialDialogsController.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/ComponentRegistry.h"

void RegisterDialogComponents() {
    platform::ComponentRegistry::Register<GenericDialogController>();
    platform::ComponentRegistry::Register<YesNoDialogController>();
    platform::ComponentRegistry::Register<OptionsDialogController>();
    platform::ComponentRegistry::Register<TutorialDialogsController>();
    platform::ComponentRegistry::Register<PromoPopupController>();
}
