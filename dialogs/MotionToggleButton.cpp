#include "dialogs/MotionToggleButton.h"

#include "gameplay/MotionComfort.h"
#include "platform/Fields.h"
#include "platform/Log.h"

void MotionToggleButton::Reflect(platform::TypeBuilder<MotionToggleButton>&) {}

void MotionToggleButton::Start() {
    ToggleButton::Start();
    // Shown, not stored: a strength set between 0 and 1 stays as it is until the player switches.
    ToggleButton::SetIsOn(ZAR::MotionComfort::Shake() > 0 || ZAR::MotionComfort::Flash() > 0);
}

void MotionToggleButton::SetIsOn(bool value) {
    ToggleButton::SetIsOn(value);
    const float strength = value ? 1.0f : 0.0f;
    ZAR::MotionComfort::SetShake(strength);
    ZAR::MotionComfort::SetFlash(strength);
    platform::Log::Info("MotionToggleButton shake and flashes ", value ? "on" : "off");
}
