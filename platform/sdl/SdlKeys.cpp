/*
 * Stateless lookups from SDL's key, button and axis numbers to the game's own. SdlInput::Handle
 * calls them for each matching event and sends nothing when the answer is None or -1.
 */
#include "platform/sdl/SdlKeys.h"

#include <SDL.h>

namespace platform {

KeyCode KeyFromSdl(int32_t k) {
    // Runs of neighbouring codes are mapped by offset: SDLK_c is 2 past SDLK_a, so it becomes
    // KeyCode::A + 2. This needs the KeyCode values of each run to be consecutive and in the same
    // order as SDL's.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Digit0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    // SDL places keypad 0 after keypad 9, so it is outside this run and has its own case below.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Keypad1) + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    // SDL has two codes for Return, and the game sees one key for both.
    case SDLK_RETURN2: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_INSERT: return KeyCode::Insert;
    case SDLK_HOME:
    case SDLK_AC_HOME: return KeyCode::Home;
    case SDLK_END: return KeyCode::End;
    case SDLK_PAGEUP: return KeyCode::PageUp;
    case SDLK_PAGEDOWN: return KeyCode::PageDown;
    case SDLK_MENU:
    case SDLK_APPLICATION: return KeyCode::Menu;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_KP_0: return KeyCode::Keypad0;
    case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
    case SDLK_KP_PLUS: return KeyCode::KeypadPlus;
    case SDLK_KP_MINUS: return KeyCode::KeypadMinus;
    case SDLK_KP_MULTIPLY: return KeyCode::KeypadMultiply;
    case SDLK_KP_DIVIDE: return KeyCode::KeypadDivide;
    case SDLK_KP_PERIOD: return KeyCode::KeypadPeriod;
    default: return KeyCode::None;
    }
}

// The numbers are not SDL's own, so a cast would not do: SDL's left shoulder is 9 and becomes 4
// here. Handle passes the result on as the pad button, so changing a number changes what the game
// receives.
int PadButtonFromSdl(int b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return 0;
    case SDL_CONTROLLER_BUTTON_B: return 1;
    case SDL_CONTROLLER_BUTTON_X: return 2;
    case SDL_CONTROLLER_BUTTON_Y: return 3;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
    case SDL_CONTROLLER_BUTTON_BACK: return 6;
    case SDL_CONTROLLER_BUTTON_START: return 7;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
    case SDL_CONTROLLER_BUTTON_GUIDE: return 10;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return 11;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return 12;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return 13;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return 14;
    case SDL_CONTROLLER_BUTTON_MISC1: return 15;
    case SDL_CONTROLLER_BUTTON_PADDLE1: return 16;
    case SDL_CONTROLLER_BUTTON_PADDLE2: return 17;
    case SDL_CONTROLLER_BUTTON_PADDLE3: return 18;
    case SDL_CONTROLLER_BUTTON_PADDLE4: return 19;
    default: return -1;
    }
}

// Dividing by 32767 makes full positive travel exactly 1; a raw 16384 gives about 0.5.
PadAxisValue PadAxisFromSdl(int a, int16_t raw) {
    // -32768 would overshoot -1 by a hair: clamp.
    float v = static_cast<float>(raw) / 32767.0f;
    if (v < -1) v = -1;
    switch (a) {
    case SDL_CONTROLLER_AXIS_LEFTX: return {0, v};
    // SDL's y grows downwards, so the sign is turned: a stick pushed fully up reads -32767, v is
    // -1 and the result is 1.
    case SDL_CONTROLLER_AXIS_LEFTY: return {1, -v};
    case SDL_CONTROLLER_AXIS_RIGHTX: return {2, v};
    case SDL_CONTROLLER_AXIS_RIGHTY: return {3, -v};
    // A trigger has no negative side, so values below 0 are raised to 0.
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: return {4, v < 0 ? 0 : v};
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: return {5, v < 0 ? 0 : v};
    // The default result carries axis -1, which Handle takes as nothing to send.
    default: return {};
    }
}

} // namespace platform
