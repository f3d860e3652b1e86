/*
 * Gives handlers defaults that change nothing: clicks are logged, and the tabbing calls return
 * false so that focus movement stays with the navigator.
 */
#include "widgets/ScreenButtonHandler.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "widgets/GenericButton.h"

using namespace platform;

void ScreenButtonHandler::Reflect(TypeBuilder<ScreenButtonHandler>&) {}

// Logs the same text as the ScreenController method of this name, so the line alone does not tell
// which class ran.
void ScreenButtonHandler::HandleButtonPreClick(GenericButton&) { Log::Info("ScreenController::HandleButtonPreClick"); }
void ScreenButtonHandler::HandleButtonClick(GenericButton& button) { Log::Info(button.gameObject().name); }
bool ScreenButtonHandler::HandleTabbingLeft(GenericButton&) { return false; }
bool ScreenButtonHandler::HandleTabbingRight(GenericButton&) { return false; }
bool ScreenButtonHandler::HandleTabbingUp(GenericButton&) { return false; }
bool ScreenButtonHandler::HandleTabbingDown(GenericButton&) { return false; }
