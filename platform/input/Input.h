#pragma once
// What game code reads of the input, once a frame (the values hold still for the whole frame; see
// InputSystem.h for where they come from). Without an InputSystem everything reads as nothing held,
// no touches and zero axes. Main thread only.
//
// mousePosition and touch positions are pixels with the origin at the bottom-left of the screen
// and y up, as the common engines report them; z of mousePosition is 0.
// Axes: GetAxis is smoothed (keys ramp at the axis's sensitivity per second and fall back at its
// gravity; sticks past the dead zone are rescaled to 0..1), GetAxisRaw is -1, 0 or 1 for keys and the
// stick's own value past the dead zone. "Mouse X"/"Mouse Y" are this frame's pointer movement in
// pixels times the axis's sensitivity. An axis or button name that is not set up reads 0/false and
// is logged once.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"

namespace platform {

class Input {
public:
    static bool GetKey(KeyCode key);     // held this frame
    static bool GetKeyDown(KeyCode key); // went down this frame
    static bool GetKeyUp(KeyCode key);   // went up this frame

    static bool GetButton(std::string_view name);
    static bool GetButtonDown(std::string_view name);
    static bool GetButtonUp(std::string_view name);

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static Vec3 mousePosition();
    static bool GetMouseButton(int button); // 0 left, 1 right, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    static Touch GetTouch(int index); // 0 <= index < touchCount(), in the order the fingers went down

    static Vec3 acceleration(); // in g; lying face up reads (0, 0, -1)
    static std::vector<std::string> GetJoystickNames();

    static bool anyKey();     // a key, mouse button or pad button is held
    static bool anyKeyDown(); // one went down this frame
    static bool touchSupported();
    static bool mousePresent();
};

} // namespace platform
