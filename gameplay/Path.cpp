/*
 * Answers index questions about a list of waypoints: where a point is, which four points shape a
 * curve, and how long a leg is.
 */
#include "gameplay/Path.h"

#include <algorithm>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

using namespace platform;

void Path::Reflect(TypeBuilder<Path>& b) {
    b.Field<&Path::Startpoint>()
        .Field<&Path::Waypoints>()
        .Field<&Path::IsCurved>()
        .Field<&Path::IsClosed>()
        .Field<&Path::GizmosColor>()
        .Field<&Path::GizmosRadius>();
}

GameObject* Path::Waypoint(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return Waypoints[static_cast<size_t>(index)].Get();
}

Vec3 Path::Position(int index) const {
    GameObject* w = Waypoint(index);
    return w ? w->transform().position() : transform().position();
}

std::array<int, 4> Path::GetSplinePointIndexes(int baseInd, bool isForwardDirection) const {
    // At least 1, so an empty path neither divides by zero nor gives clamp a reversed range.
    const int n = std::max(1, Count());
    const int s = isForwardDirection ? 1 : -1;
    std::array<int, 4> out{baseInd - s, baseInd, baseInd + s, baseInd + 2 * s};
    // With four points and base 3 going forward, 2, 3, 4, 5 become 2, 3, 0, 1 when closed and 2,
    // 3, 3, 3 when open.
    for (int& i : out) i = IsClosed ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
    return out;
}

float Path::GetLength(int startInd) const {
    const int n = std::max(1, Count());
    // Measured in x and y. From the last point the leg runs back to the first, whatever IsClosed
    // says.
    return Vec2::Distance(Position(startInd).xy(), Position((startInd + 1) % n).xy());
}
