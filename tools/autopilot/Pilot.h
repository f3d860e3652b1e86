#pragma once
// The pilot's decision for one frame: which way to push the stick. It tries a fan of moves, plays each
// forward for a short horizon against the bodies' straight-line paths, and keeps the cheapest: a hit
// costs most, then coming close, hugging an edge or corner, and wandering from the lower middle. When
// the move is safe, an item on the way is a gain, and so is closing in on an enemy the weapon is slow to reach.
#include "platform/Math.h"
#include "tools/autopilot/PilotView.h"

namespace autopilot {

class Pilot {
public:
    struct Settings {
        float horizon = 1.0f;      // seconds looked ahead
        int steps = 12;            // samples over the horizon
        float margin = 0.15f;      // kept clear of every body, beyond the two radii
        float hitCost = 1000;
        float nearCost = 25;       // at the margin, falling off with the gap
        float shotFalloff = 0.45f; // units
        float enemyFalloff = 0.6f;
        float edgeMargin = 1.2f;   // closer to an edge than this costs
        float edgeCost = 12;
        float homeCost = 0.6f;     // per unit away from home
        float homeHeight = 0.3f;   // home: the middle, this far up the area
        float itemGain = 10;       // per unit closer to the nearest item (on average over the horizon)
        float engageRange = 3.5f;  // safe moves close in on the nearest enemy to this distance...
        float engageCost = 1.5f;   // ... at this cost a unit beyond it
        float closeInRate = 0.4f;  // the range shrinks by this a second of no kills (a slow or wide weapon)...
        float closeRange = 1.6f;   // ... down to this,
        float pressRate = 0.5f;    // and its cost grows by this share a second
        float safeCost = 2;        // items are chased only by moves cheaper than this
        float turnCost = 0.3f;     // against dithering between equal moves
    };

    Pilot() = default;
    explicit Pilot(Settings s) : settings(s) {}

    // The stick to hold: each axis in [-1, 1]; (0, 0) stays.
    platform::Vec2 Decide(const PilotView& view);
    // The cost of holding `stick` for the horizon (lower is better).
    float Cost(const PilotView& view, platform::Vec2 stick) const;

private:
    struct Outlook {
        float danger = 0;       // hits and near misses
        float posture = 0;      // edges and the way home
        float itemProgress = 0; // units gained on the nearest item, averaged over the horizon
        float engageGap = 0;    // units beyond engageRange from the nearest enemy at the end
    };
    Outlook Play(const PilotView& view, platform::Vec2 stick) const;

    Settings settings;
    platform::Vec2 last;
};

} // namespace autopilot
