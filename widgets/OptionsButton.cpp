/*
 * Finds the dialog's object at wake-up and only logs when the bounce ends.
 */
#include "widgets/OptionsButton.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"

using namespace platform;

void OptionsButton::Reflect(TypeBuilder<OptionsButton>& b) { b.Field<&OptionsButton::optionsDialog>(); }

void OptionsButton::Awake() {
    RubberButton::Awake();
    // A dialog assigned beforehand is kept; the search by name is the fallback.
    if (!optionsDialog) optionsDialog = Engine::Current().Find("OptionsDialog");
}

void OptionsButton::DoneZoomOut() { Log::Info("OptionsButton:DoneZoomOut"); }
