/*
 * A click loads the dialog's template by name and instantiates it; a missing template ends the
 * click there, and a failed instantiation is logged. The click's index is ignored.
 */
#include "scenery/TestController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"

void TestController::Reflect(platform::TypeBuilder<TestController>& b) { b.Message<&TestController::OnClick>("OnClick"); }

void TestController::OnClick(int) {
    platform::Engine& engine = platform::Engine::Current();
    const platform::Template* dialog = engine.LoadTemplate(kDialogTemplate); // logs when there is none
    if (!dialog) return;
    if (!engine.Instantiate(*dialog)) platform::Log::Warning("TestController: the consent dialog could not be made");
}
