/*
 * Drops the token from both OnDestroy and the destructor, whichever comes first; the second drop
 * finds nothing left to erase.
 */
#include "dialogs/DialogClosedSubscription.h"

#include "dialogs/EndLevelDialogController.h"
#include "platform/Fields.h"

void DialogClosedSubscription::Reflect(platform::TypeBuilder<DialogClosedSubscription>&) {}

DialogClosedSubscription::~DialogClosedSubscription() { EndLevelDialogController::DropSubscription(token); }

void DialogClosedSubscription::OnDestroy() { EndLevelDialogController::DropSubscription(token); }
