/*
 * Answers game code's input queries by passing them to the current InputSystem, with no state of
 * its own. Key, pointer, touch and device queries read its InputState through a local helper,
 * while named buttons and axes go to the InputSystem itself. Without a current system they fall
 * back to false, zero or an empty value.
 */
#include "platform/input/Input.h"

#include <cassert>

#include "platform/input/InputSystem.h"

namespace platform {
namespace {
// Looks the system up anew on each call and gives null when there is none, so callers test the
// result before they dereference it.
const InputState* State() {
    InputSystem* s = InputSystem::Current();
    return s ? &s->State() : nullptr;
}
} // namespace

bool Input::GetKey(KeyCode key) { return State() && State()->Held(key); }
bool Input::GetKeyDown(KeyCode key) { return State() && State()->Down(key); }
bool Input::GetKeyUp(KeyCode key) { return State() && State()->Up(key); }

bool Input::GetButton(std::string_view name) {
    auto* s = InputSystem::Current();
    return s && s->Button(name, InputSystem::Edge::Held);
}
bool Input::GetButtonDown(std::string_view name) {
    auto* s = InputSystem::Current();
    return s && s->Button(name, InputSystem::Edge::Down);
}
bool Input::GetButtonUp(std::string_view name) {
    auto* s = InputSystem::Current();
    return s && s->Button(name, InputSystem::Edge::Up);
}

float Input::GetAxis(std::string_view name) {
    auto* s = InputSystem::Current();
    return s ? s->Axis(name, false) : 0.0f;
}
float Input::GetAxisRaw(std::string_view name) {
    auto* s = InputSystem::Current();
    return s ? s->Axis(name, true) : 0.0f;
}

Vec3 Input::mousePosition() { return State() ? Vec3(State()->MousePosition()) : Vec3{}; }

// The range check comes first so that MouseButtonKey sees only a valid index; the answer then
// comes from the ordinary key query.
bool Input::GetMouseButton(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKey(MouseButtonKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKeyDown(MouseButtonKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    return button >= 0 && button < kMouseButtonCount && GetKeyUp(MouseButtonKey(button));
}

int Input::touchCount() { return State() ? static_cast<int>(State()->Touches().size()) : 0; }

// A bad index trips the assert; with NDEBUG it yields a default Touch instead of reading past the
// list.
Touch Input::GetTouch(int index) {
    assert(index >= 0 && index < touchCount() && "Input::GetTouch: index is not below touchCount()");
    if (index < 0 || index >= touchCount()) return Touch{};
    return State()->Touches()[static_cast<size_t>(index)];
}

Vec3 Input::acceleration() { return State() ? State()->Acceleration() : Vec3{}; }

std::vector<std::string> Input::GetJoystickNames() { return State() ? State()->JoystickNames() : std::vector<std::string>{}; }

bool Input::anyKey() { return State() && State()->AnyHeld(); }
bool Input::anyKeyDown() { return State() && State()->AnyDown(); }
bool Input::touchSupported() { return State() && State()->TouchSupported(); }
bool Input::mousePresent() { return State() && State()->MousePresent(); }

} // namespace platform
