#pragma once
// The raw input of one frame: which keys are held and which changed, the pointer, the touches, the
// pads and the accelerometer. Built once a frame by BeginFrame from the events fed since the last
// frame, in feed order; game code reads it through Input, never while it is being built.
//
// One change a frame: a key, pad button or touch changes at most once per frame, so a press and
// release that both arrive within one frame show as down (held) this frame and up the next, and a
// touch that begins and ends within one frame shows Began, then Ended. The later events wait in
// the caller's carry-over list.
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

struct JoystickState {
    float axes[kJoystickAxisCount] = {};
    uint32_t buttons = 0; // bit i: button i held
};

class InputState {
public:
    // Applies events (the carried-over ones first, then the new ones) and leaves in `events` those
    // that must wait for the next frame.
    void BeginFrame(std::vector<InputEvent>& events);
    // Back to nothing held, no touches, no pads, pointer unknown.
    void Clear();
    // Events that let go of everything held now (keys up, pad buttons up, touches cancelled).
    std::vector<InputEvent> ReleaseAll() const;
    // Events that rebuild the lasting state (devices, pads, pad axes, accelerometer, pointer).
    std::vector<InputEvent> Snapshot() const;

    bool Held(KeyCode key) const { return Valid(key) && held[Index(key)]; }
    bool Down(KeyCode key) const { return Valid(key) && held[Index(key)] && !prevHeld[Index(key)]; }
    bool WasHeld(KeyCode key) const { return Valid(key) && prevHeld[Index(key)]; } // in the previous frame
    bool Up(KeyCode key) const { return Valid(key) && !held[Index(key)] && prevHeld[Index(key)]; }
    bool AnyHeld() const { return held.any(); }
    bool AnyDown() const { return (held & ~prevHeld).any(); }

    Vec2 MousePosition() const { return mousePosition; }
    Vec2 MouseDelta() const { return mouseDelta; }
    const std::vector<Touch>& Touches() const { return touches; }
    Vec3 Acceleration() const { return acceleration; }
    const std::vector<std::string>& JoystickNames() const { return joystickNames; }
    // pad 0..7, or -1 for the value of largest magnitude over all pads.
    float JoystickAxis(int pad, int axis) const;
    bool TouchSupported() const { return touchSupported; }
    bool MousePresent() const { return mousePresent; }

    // Fingers down at once, as touch screens allow; a further finger is ignored until one lifts.
    static constexpr size_t kMaxTouches = 10;
    // More carried-over events than this and they all apply at once (a backend flooding us).
    static constexpr size_t kMaxCarried = 1024;

private:
    static bool Valid(KeyCode key) { return Index(key) > 0 && Index(key) < kKeyCodeCount; }
    static int Index(KeyCode key) { return static_cast<int>(key); }
    struct Blocked;
    bool Apply(const InputEvent& e, Blocked& blocked); // false: the event waits
    void ApplyTouch(const InputEvent& e, Blocked& blocked, bool& applied);
    void DisconnectPad(int pad);
    int FreeFingerId() const;

    std::bitset<kKeyCodeCount> held, prevHeld;
    std::bitset<kKeyCodeCount> keysHeld; // keyboard and mouse buttons; pad buttons come from pads
    JoystickState pads[kMaxJoysticks];
    std::vector<std::string> joystickNames;
    Vec2 mousePosition, mouseDelta;
    bool mouseKnown = false;
    std::vector<Touch> touches;
    std::vector<int64_t> touchSources; // the backend's id of each touch, parallel to touches
    uint32_t fingersInUse = 0;          // bit i: fingerId i is live
    Vec3 acceleration;
    bool touchSupported = false, mousePresent = false;
};

} // namespace platform
