#include "dialogs/DialogComponents.h"

#include "dialogs/GenericDialogController.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/ComponentRegistry.h"

void RegisterDialogComponents() {
    platform::ComponentRegistry::Register<GenericDialogController>();
    platform::ComponentRegistry::Register<YesNoDialogController>();
}
