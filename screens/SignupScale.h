#pragma once
// The scale of the sign-up window: the screen's size over the size the window was laid out for.
#include "platform/Math.h"
#include "platform/render/Screen.h"
#include "screens/base/ScreenController.h"

inline platform::Vec3 SignupScale(const ScreenController& s) {
    return {static_cast<float>(platform::Screen::width()) / s.originalGUIWidth,
            static_cast<float>(platform::Screen::height()) / s.originalGUIHeight, 1};
}
