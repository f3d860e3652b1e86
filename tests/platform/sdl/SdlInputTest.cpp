// SDL's keys, buttons, axes, pointer and fingers as the game's input events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlKeys.h"

using namespace platform;

namespace {

// Checks the translation from SDL input to the game's own events in two layers. The SdlKeys tests
// cover the stateless lookups for keys, pad buttons and pad axes. The SdlInputTest fixture feeds
// whole SDL events to one SdlInput, which also remembers which fingers are down and where, so the
// order of events matters there: a finger must go down before its moves, lift or cancellation
// produce anything.
TEST(SdlKeys, KeysTheGameTestsMapToTheirCodes) {
    struct Case {
        SDL_Keycode sdl;
        KeyCode key;
    };
    // Several SDL keys may share one code, as Escape and Back do, while Return and the digits stay
    // distinct from their keypad twins. Keys without a code give None.
    const Case cases[] = {
        {SDLK_LEFT, KeyCode::LeftArrow},  {SDLK_RIGHT, KeyCode::RightArrow}, {SDLK_UP, KeyCode::UpArrow},
        {SDLK_DOWN, KeyCode::DownArrow},  {SDLK_RETURN, KeyCode::Return},    {SDLK_KP_ENTER, KeyCode::KeypadEnter},
        {SDLK_ESCAPE, KeyCode::Escape},   {SDLK_F1, KeyCode::F1},            {SDLK_F2, KeyCode::F2},
        {SDLK_HOME, KeyCode::Home},       {SDLK_a, KeyCode::A},              {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Digit0},        {SDLK_9, KeyCode::Digit9},         {SDLK_KP_0, KeyCode::Keypad0},
        {SDLK_KP_9, KeyCode::Keypad9},    {SDLK_SPACE, KeyCode::Space},      {SDLK_LCTRL, KeyCode::LeftControl},
        // The TV remote and the phone: Back is Escape, Menu and Home their own keys.
        {SDLK_AC_BACK, KeyCode::Escape},  {SDLK_MENU, KeyCode::Menu},        {SDLK_APPLICATION, KeyCode::Menu},
        {SDLK_AC_HOME, KeyCode::Home},
        {SDLK_CAPSLOCK, KeyCode::None},   {SDLK_F13, KeyCode::None},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyFromSdl(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
}

TEST(SdlKeys, ControllerButtonsAndAxesFollowThePadLayout) {
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_A), 0);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_B), 1) << "button 1 is the one every screen takes as back";
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_START), 7);
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), 14);
    // MAX is one past SDL's last button, so it stands for any out-of-range value and must give -1,
    // not a slot.
    EXPECT_EQ(PadButtonFromSdl(SDL_CONTROLLER_BUTTON_MAX), -1);

    struct Case {
        int axis;
        int16_t raw;
        int index;
        float value;
    };
    // The raw range is lopsided, yet both 32767 and -32768 must land on exactly 1 in size;
    // dividing both by 32767 would give about -1.00003 for the lower end. An unknown axis gives
    // index -1 and value 0.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, 32767, 0, 1.0f},   {SDL_CONTROLLER_AXIS_LEFTX, -32768, 0, -1.0f},
        {SDL_CONTROLLER_AXIS_LEFTY, -32768, 1, 1.0f},  // SDL's y is down; the game's is up
        {SDL_CONTROLLER_AXIS_RIGHTY, 32767, 3, -1.0f}, {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767, 5, 1.0f},
        {SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0, 4, 0.0f}, {SDL_CONTROLLER_AXIS_MAX, 100, -1, 0.0f},
    };
    for (const Case& c : cases) {
        PadAxisValue v = PadAxisFromSdl(c.axis, c.raw);
        EXPECT_EQ(v.axis, c.index) << c.axis;
        EXPECT_FLOAT_EQ(v.value, c.value) << c.axis << " " << c.raw;
    }
}

class SdlInputTest : public ::testing::Test {
protected:
    SdlInputTest() { input.SetScreen(640, 360, 1280, 720); } // a high-DPI window: 2 pixels a point
    // Collects the events of one call in a fresh list and drops Handle's own return value.
    std::vector<InputEvent> Handle(const SDL_Event& e) {
        std::vector<InputEvent> out;
        input.Handle(e, out);
        return out;
    }
    // SDL gives finger positions as fractions of the window, 0 to 1 from the top left, not in
    // points as for the mouse.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    SdlInput input;
};

// The point (10, 60) doubles to pixel (20, 120), and measured from the bottom that is 720 - 120 =
// 600.
TEST_F(SdlInputTest, PointerPositionsArePixelsFromTheBottomLeft) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 60;
    auto out = Handle(e);
    // The move comes before the button, so the pointer is already in place when the press is read.
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], InputEvent::MouseMove({20, 600}));
    EXPECT_EQ(out[1], InputEvent::Key(KeyCode::Mouse0, true));
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_RIGHT;
    out = Handle(e);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], InputEvent::Key(KeyCode::Mouse1, false));
}

TEST_F(SdlInputTest, FingersBecomeTouchesWithPhasesAndCancelWhenTheFocusGoes) {
    // 0.25 of 1280 is 320; 0.25 of 720 is 180 from the top, so 540 from the bottom.
    auto down = Handle(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    ASSERT_EQ(down.size(), 1u);
    EXPECT_EQ(down[0], InputEvent::TouchAt(77, {320, 540}, TouchPhase::Began));
    auto move = Handle(Finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f));
    ASSERT_EQ(move.size(), 1u);
    EXPECT_EQ(move[0], InputEvent::TouchAt(77, {640, 360}, TouchPhase::Moved));
    Handle(Finger(SDL_FINGERDOWN, 78, 1, 1));
    EXPECT_EQ(input.ActiveFingers(), 2);
    auto up = Handle(Finger(SDL_FINGERUP, 78, 1, 1));
    ASSERT_EQ(up.size(), 1u);
    EXPECT_EQ(up[0], InputEvent::TouchAt(78, {1280, 0}, TouchPhase::Ended));

    std::vector<InputEvent> cancelled;
    // Finger 78 has lifted, so only 77 is cancelled, at its last moved position and not at (320,
    // 540) where it began.
    input.CancelTouches(cancelled);
    ASSERT_EQ(cancelled.size(), 1u);
    EXPECT_EQ(cancelled[0], InputEvent::TouchAt(77, {640, 360}, TouchPhase::Canceled)) << "where the finger last was";
    EXPECT_EQ(input.ActiveFingers(), 0);
}

TEST_F(SdlInputTest, FingersNeverSeenDownAreIgnored) {
    // Down before the window had the focus, or cancelled since: its moves and lift mean nothing.
    EXPECT_TRUE(Handle(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f)).empty());
    EXPECT_TRUE(Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f)).empty());
}

TEST_F(SdlInputTest, KeyRepeatsAndUnknownKeysFeedNothing) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_SPACE;
    EXPECT_EQ(Handle(e), std::vector<InputEvent>{InputEvent::Key(KeyCode::Space, true)});
    e.key.repeat = 1;
    EXPECT_TRUE(Handle(e).empty()) << "a held key is one press";
    e.key.repeat = 0;
    e.key.keysym.sym = SDLK_CAPSLOCK;
    EXPECT_TRUE(Handle(e).empty());
    SDL_Event other{};
    other.type = SDL_WINDOWEVENT;
    std::vector<InputEvent> out;
    // Calls the input directly because the return value matters here: an event type it does not
    // handle is refused, not just left without output.
    EXPECT_FALSE(input.Handle(other, out));
}

TEST_F(SdlInputTest, EventsOfPadsNotInASlotAreDropped) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    // For pad events this is the joystick's instance id, and no pad with this id was ever opened.
    e.cbutton.which = 12345;
    e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    EXPECT_TRUE(Handle(e).empty());
    EXPECT_EQ(input.ConnectedPads(), 0);
}

} // namespace
