/*
 * Turns a list of raw input events into one frame's picture of keys, pads, pointer and touches.
 * BeginFrame first ages last frame's touches, then offers each event to Apply; what Apply refuses
 * stays in the caller's list for the next call. At the end it merges key and pad button state into
 * held, which the query methods compare with prevHeld to find presses and releases. ReleaseAll and
 * Snapshot go the other way and express the current state as events.
 */
#include "platform/input/InputState.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/Log.h"

namespace platform {

// What has already changed this frame, so a second change of it waits.
struct InputState::Blocked {
    std::bitset<kKeyCodeCount> keys;
    uint32_t padButtons[kMaxJoysticks] = {};
    // Backend ids as in touchSources, not the small fingerId values that game code sees.
    std::vector<int64_t> touches;
    bool Touch(int64_t id) const { return std::find(touches.begin(), touches.end(), id) != touches.end(); }
};

void InputState::BeginFrame(std::vector<InputEvent>& events) {
    // Has to be copied before held is rebuilt below, since Down and Up are the difference between
    // the two.
    prevHeld = held;
    const Vec2 mouseStart = mousePosition;
    const bool mouseKnownAtStart = mouseKnown;

    // Touches reported as ended last frame are gone; the rest hold still until an event moves them.
    for (size_t i = touches.size(); i-- > 0;) {
        // Walking backwards keeps the indices still to visit valid while erasing. Both vectors
        // lose the same index so that they stay parallel.
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled) {
            // The id is freed only now, not when the touch ends, so no new finger can take it in
            // the frame that reports the end.
            fingersInUse &= ~(1u << touches[i].fingerId);
            touches.erase(touches.begin() + static_cast<std::ptrdiff_t>(i));
            touchSources.erase(touchSources.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            touches[i].phase = TouchPhase::Stationary;
            touches[i].deltaPosition = {};
        }
    }

    const bool flood = events.size() > kMaxCarried;
    if (flood) Log::Warning("Input: ", events.size(), " input events in one frame; applying them all at once");
    Blocked blocked;
    std::vector<InputEvent> waiting;
    for (auto& e : events) {
        // Refused events keep their order. A down, up, down of one key in a single batch therefore
        // plays out over three frames.
        if (!Apply(e, blocked) && !flood) waiting.push_back(std::move(e));
    }
    events.swap(waiting);

    // Pad buttons are merged in without their pad number, so a joystick button key stays held as
    // long as at least one pad holds that button.
    held = keysHeld;
    for (const auto& pad : pads)
        for (int b = 0; b < kJoystickButtonCount; ++b)
            if (pad.buttons & (1u << b)) held.set(Index(JoystickButtonKey(b)));
    // The first known position gives no movement; otherwise the pointer would seem to jump there
    // from its default position.
    mouseDelta = mouseKnownAtStart ? mousePosition - mouseStart : Vec2{};
}

// Returns true for events that are used up, which includes malformed ones that are simply dropped.
bool InputState::Apply(const InputEvent& e, Blocked& blocked) {
    switch (e.type) {
    case InputEventType::Key: {
        if (!Valid(e.key)) return true;
        int k = Index(e.key);
        // Tested before the comparison with the current state. In down, up, down the up already
        // waits, so the last down must wait behind it; taken as a repeat it would vanish and the
        // key would end up released.
        if (blocked.keys[k]) return false;
        if (keysHeld[k] != e.down) { // a repeated down of a held key changes nothing
            keysHeld[k] = e.down;
            blocked.keys[k] = true;
        }
        return true;
    }
    case InputEventType::PadButton: {
        if (e.pad < 0 || e.pad >= kMaxJoysticks || e.index < 0 || e.index >= kJoystickButtonCount) return true;
        const uint32_t bit = 1u << e.index;
        if (blocked.padButtons[e.pad] & bit) return false;
        if (((pads[e.pad].buttons & bit) != 0) != e.down) {
            // Flipping is enough, because the test above has shown that the bit differs from
            // e.down.
            pads[e.pad].buttons ^= bit;
            blocked.padButtons[e.pad] |= bit;
        }
        return true;
    }
    case InputEventType::PadAxis:
        // Axes have no limit of one change a frame: the last value wins. Non-finite values are
        // dropped, as clamp would let a NaN through.
        if (e.pad >= 0 && e.pad < kMaxJoysticks && e.index >= 0 && e.index < kJoystickAxisCount &&
            std::isfinite(e.value.x))
            pads[e.pad].axes[e.index] = std::clamp(e.value.x, -1.0f, 1.0f);
        return true;
    case InputEventType::MouseMove:
        if (!std::isfinite(e.value.x) || !std::isfinite(e.value.y)) return true;
        mousePosition = e.value.xy();
        mouseKnown = true;
        return true;
    case InputEventType::Touch: {
        bool applied = true;
        ApplyTouch(e, blocked, applied);
        return applied;
    }
    case InputEventType::Acceleration:
        if (std::isfinite(e.value.x) && std::isfinite(e.value.y) && std::isfinite(e.value.z)) acceleration = e.value;
        return true;
    case InputEventType::Joysticks:
        joystickNames = e.names;
        // A slot beyond the end of the list counts as empty too. Resetting it keeps a pad that was
        // unplugged with a button down from holding it forever.
        for (int p = 0; p < kMaxJoysticks; ++p)
            if (p >= static_cast<int>(joystickNames.size()) || joystickNames[p].empty()) DisconnectPad(p);
        return true;
    case InputEventType::Devices:
        touchSupported = e.touchSupported;
        mousePresent = e.mousePresent;
        return true;
    }
    return true;
}

void InputState::ApplyTouch(const InputEvent& e, Blocked& blocked, bool& applied) {
    if (!std::isfinite(e.value.x) || !std::isfinite(e.value.y)) return;
    // Also covers an id that is reused at once: after an end, a new begin waits until the next
    // BeginFrame has erased the old touch.
    if (blocked.Touch(e.touchId)) {
        applied = false;
        return;
    }
    const Vec2 p = e.value.xy();
    auto it = std::find(touchSources.begin(), touchSources.end(), e.touchId);
    if (it == touchSources.end()) {
        // Only a new finger starts a touch; moves and ends of fingers we never saw begin are dropped.
        if (e.phase != TouchPhase::Began) return;
        // Touches that ended this frame still count here, as they are erased only at the next
        // BeginFrame.
        if (touches.size() >= kMaxTouches) return; // as a device does: the extra finger is not seen
        Touch t;
        t.fingerId = FreeFingerId();
        fingersInUse |= 1u << t.fingerId;
        t.position = p;
        t.phase = TouchPhase::Began;
        touches.push_back(t);
        touchSources.push_back(e.touchId);
        return;
    }
    Touch& t = touches[static_cast<size_t>(it - touchSources.begin())];
    switch (e.phase) {
    case TouchPhase::Began: // a repeated begin of a live finger: take it as a move
    case TouchPhase::Moved:
        // In its first frame a touch stays Began with no delta and only its position follows.
        // Later moves add up: 10 to 14 to 20 in one frame gives a delta of 10.
        if (t.phase != TouchPhase::Began) {
            t.phase = TouchPhase::Moved;
            t.deltaPosition += p - t.position;
        }
        t.position = p;
        return;
    case TouchPhase::Stationary: return;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
        if (t.phase == TouchPhase::Began) { // let the begin be seen for one frame first
            // Blocking the id makes later events of this finger queue up behind the waiting end.
            blocked.touches.push_back(e.touchId);
            applied = false;
            return;
        }
        t.deltaPosition += p - t.position;
        t.position = p;
        t.phase = e.phase;
        blocked.touches.push_back(e.touchId);
        return;
    }
}

// Lowest clear bit: with ids 0 and 2 in use (binary 101) the result is 1. The kMaxTouches check
// before the call keeps it below 10.
int InputState::FreeFingerId() const { return std::countr_one(fingersInUse); }

void InputState::DisconnectPad(int pad) { pads[pad] = JoystickState{}; }

// A negative pad picks the strongest reading with its sign, so 0.4 and -0.7 give -0.7; on a tie
// the lower pad wins.
float InputState::JoystickAxis(int pad, int axis) const {
    if (axis < 0 || axis >= kJoystickAxisCount) return 0;
    if (pad >= 0) return pad < kMaxJoysticks ? pads[pad].axes[axis] : 0;
    float best = 0;
    for (const auto& p : pads)
        if (std::fabs(p.axes[axis]) > std::fabs(best)) best = p.axes[axis];
    return best;
}

// prevHeld is cleared as well, so keys that were held do not report Up afterwards.
void InputState::Clear() { *this = InputState{}; }

std::vector<InputEvent> InputState::ReleaseAll() const {
    std::vector<InputEvent> out;
    // Reads keysHeld rather than held, because held also contains the pad buttons, which get their
    // own events below.
    for (int k = 1; k < kKeyCodeCount; ++k)
        if (keysHeld[k]) out.push_back(InputEvent::Key(static_cast<KeyCode>(k), false));
    for (int p = 0; p < kMaxJoysticks; ++p)
        for (int b = 0; b < kJoystickButtonCount; ++b)
            if (pads[p].buttons & (1u << b)) out.push_back(InputEvent::PadButton(p, b, false));
    for (size_t i = 0; i < touches.size(); ++i)
        if (touches[i].phase != TouchPhase::Ended && touches[i].phase != TouchPhase::Canceled)
            out.push_back(InputEvent::TouchAt(touchSources[i], touches[i].position, TouchPhase::Canceled));
    return out;
}

std::vector<InputEvent> InputState::Snapshot() const {
    std::vector<InputEvent> out;
    if (touchSupported || mousePresent) out.push_back(InputEvent::Devices(touchSupported, mousePresent));
    // Goes before the axes: applying a Joysticks event resets the pads in empty slots and would
    // wipe axis values set earlier.
    if (!joystickNames.empty()) out.push_back(InputEvent::Joysticks(joystickNames));
    for (int p = 0; p < kMaxJoysticks; ++p)
        for (int a = 0; a < kJoystickAxisCount; ++a)
            if (pads[p].axes[a] != 0) out.push_back(InputEvent::PadAxis(p, a, pads[p].axes[a]));
    if (acceleration != Vec3{}) out.push_back(InputEvent::Acceleration(acceleration));
    if (mouseKnown) out.push_back(InputEvent::MouseMove(mousePosition));
    return out;
}

} // namespace platform
