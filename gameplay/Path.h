#pragma once
// An authored path: the ordered waypoint objects a mover travels through, in straight lines or along a
// curve, open or closed. The waypoints' world positions are read when needed, so moving one reshapes
// the path. Movers only read it. A waypoint that is gone reads as the path object's own position.
#include <array>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Math.h"

class Path : public platform::Component {
    NR_COMPONENT(Path, platform::Component)
public:
    platform::ObjectRef Startpoint; // not used by the movers
    std::vector<platform::ObjectRef> Waypoints;
    bool IsCurved = false;
    bool IsClosed = false;
    platform::Color GizmosColor;    // editor drawing only
    float GizmosRadius = 0.1f;

    int Count() const { return static_cast<int>(Waypoints.size()); }
    platform::Vec3 Position(int index) const;
    platform::GameObject* Waypoint(int index) const;
    // The four waypoints of the curve piece starting at baseInd, in travel order (wrapped on a closed
    // path, clamped on an open one).
    std::array<int, 4> GetSplinePointIndexes(int baseInd, bool isForwardDirection) const;
    // Straight 2D distance from waypoint startInd to the next one (wrapping).
    float GetLength(int startInd) const;
};
