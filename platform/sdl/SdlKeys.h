#pragma once
// SDL's keys and controller buttons as the game's key and pad button codes. Keys go by SDL keycode (the
// layout's meaning, so 'A' is A on any keyboard layout). The TV remote's and phone's Back arrives as
// Escape (AC_BACK), its Menu as Menu (MENU, APPLICATION), its Home as Home (AC_HOME).
// Controller buttons use the pad layout of KeyCode.h: 0 A, 1 B, 2 X, 3 Y, 4 left shoulder, 5 right shoulder,
// 6 back, 7 start, 8 left stick, 9 right stick, 10 guide, 11-14 d-pad up, down, left, right, 15 misc,
// 16-19 paddles.
#include <cstdint>

#include "platform/input/KeyCode.h"

namespace platform {

// None for keys the game has no code for.
KeyCode KeyFromSdl(int32_t sdlKeycode);
// -1 for buttons beyond the layout.
int PadButtonFromSdl(int sdlControllerButton);
// SDL controller axis (-32768..32767, y down) as the game's axis index and value in [-1, 1], y up;
// triggers 0..1. Index -1 for axes the game does not know.
struct PadAxisValue {
    int axis = -1;
    float value = 0;
};
PadAxisValue PadAxisFromSdl(int sdlControllerAxis, int16_t raw);

} // namespace platform
