/*
 * Supplies do-nothing defaults for the button protocol, so a receiver overrides just the
 * operations it cares about. The two click reports only log; the other operations answer false,
 * which tells the caller that nothing was handled.
 */
#include "widgets/IButtonHandler.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "widgets/GenericButton.h"

using namespace platform;

void IButtonHandler::Reflect(TypeBuilder<IButtonHandler>&) {}

bool IButtonHandler::HandleButtonDown(GenericButton&) { return false; }
void IButtonHandler::HandleButtonPreClick(GenericButton&) { Log::Info("IButtonHandler::HandleButtonPreClick"); }
void IButtonHandler::HandleButtonClick(GenericButton& button) {
    // Logs the object's name, which tells buttons of the same class apart.
    Log::Info("IButtonHandler::HandleButtonClick ", button.gameObject().name);
}
bool IButtonHandler::HandleTabbingLeft(GenericButton&) { return false; }
bool IButtonHandler::HandleTabbingRight(GenericButton&) { return false; }
bool IButtonHandler::HandleTabbingUp(GenericButton&) { return false; }
bool IButtonHandler::HandleTabbingDown(GenericButton&) { return false; }
