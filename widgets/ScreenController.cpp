/*
 * Repeats the defaults of ScreenButtonHandler in a separate class that derives directly from
 * Component. Neither class inherits from the other, so a change to one set of defaults does not
 * reach the other.
 */
#include "widgets/ScreenController.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "widgets/GenericButton.h"

using namespace platform;

void ScreenController::Reflect(TypeBuilder<ScreenController>&) {}

void ScreenController::HandleButtonPreClick(GenericButton&) { Log::Info("ScreenController::HandleButtonPreClick"); }
void ScreenController::HandleButtonClick(GenericButton& button) { Log::Info(button.gameObject().name); }
bool ScreenController::HandleTabbingLeft(GenericButton&) { return false; }
bool ScreenController::HandleTabbingRight(GenericButton&) { return false; }
bool ScreenController::HandleTabbingUp(GenericButton&) { return false; }
bool ScreenController::HandleTabbingDown(GenericButton&) { return false; }
