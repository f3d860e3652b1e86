/*
 * Reuses the base bar but overwrites its label after each update.
 */
#include "widgets/HealthTextBar.h"

#include "platform/Fields.h"

using namespace platform;

void HealthTextBar::Reflect(TypeBuilder<HealthTextBar>&) {}

void HealthTextBar::Start() {
    HealthBar::Start();
    // Changes the label only; value keeps kNoValue.
    SetValue(std::string("0"));
}

void HealthTextBar::SetValue(int v) {
    // Goes first, because it may write a percentage that the next line replaces.
    HealthBar::SetValue(v);
    SetValue(std::to_string(v));
}

void HealthTextBar::SetValue(const std::string& text) {
    if (StyledText* label = textETM.Get()) label->SetText(text);
}
