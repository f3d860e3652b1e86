#pragma once
// What the pilot sees of one frame: where the ship is and may go, and where the enemies, their shots
// and the items are and how fast they move. Only positions and sizes, as on the screen.
#include <vector>

#include "platform/Math.h"

namespace autopilot {

struct Body {
    platform::Vec2 position;
    platform::Vec2 velocity; // units a second, from the last two frames
    float radius = 0.3f;
};

struct PilotView {
    platform::Vec2 ship;
    float shipRadius = 0.4f;
    float shipSpeed = 4;                       // units a second at full stick
    platform::Vec2 areaMin{-8, -4}, areaMax{8, 4}; // where the ship can be
    std::vector<Body> shots;                   // the enemies' shots
    std::vector<Body> enemies;
    std::vector<Body> items;
    float stalled = 0; // seconds since an enemy last went down while some were about
};

} // namespace autopilot
