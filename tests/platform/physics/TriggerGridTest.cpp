/*
 * Puts one item near the origin and one extremely far away into a TriggerGrid, then queries around
 * each and expects the matching slot back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "platform/physics/TriggerGrid.h"

using platform::TriggerGrid;

namespace {

b2AABB Box(float x, float y, float half) {
    b2AABB b;
    b.lowerBound.Set(x - half, y - half);
    b.upperBound.Set(x + half, y + half);
    return b;
}

// Positions no cell index can count: the grid must still answer, without an undefined cast.
TEST(TriggerGridTest, FarAndInfinitePositionsStillFindTheirItems) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        b2AABB far;
    };
    // At 1e9 neighbouring floats are 64 apart, so the half size of 1 is lost and the box becomes a
    // point; 3e38 is close to the largest float.
    const std::vector<Case> cases{{"1e9", Box(1e9f, -1e9f, 1)}, {"3e38", Box(3e38f, 3e38f, 1)},
                                  {"infinity", Box(inf, inf, 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TriggerGrid grid;
        grid.Build({{1, Box(0, 0, 1)}, {2, c.far}});
        std::vector<int32_t> nearOrigin, nearFar;
        grid.Query(Box(0, 0, 0.5f), [&](const TriggerGrid::Item& it) { nearOrigin.push_back(it.slot); });
        grid.Query(c.far, [&](const TriggerGrid::Item& it) { nearFar.push_back(it.slot); });
        // Checks just that the wanted slot is present, so extra candidates from a query are
        // accepted.
        EXPECT_NE(std::find(nearOrigin.begin(), nearOrigin.end(), 1), nearOrigin.end());
        EXPECT_NE(std::find(nearFar.begin(), nearFar.end(), 2), nearFar.end());
    }
}

} // namespace
