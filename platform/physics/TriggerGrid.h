#pragma once
// A uniform grid over one layer's colliders, rebuilt every physics step: cells about the size of the
// layer's average collider, items counting-sorted into one array. Query visits each item overlapping
// a box once.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/SaturatingInt.h"

namespace platform {

class TriggerGrid {
public:
    struct Item {
        int32_t slot;
        b2AABB box;
    };

    void Build(const std::vector<Item>& items);
    bool Empty() const { return nx == 0; }

    template <class F> void Query(const b2AABB& box, F&& f) const {
        if (nx == 0) return;
        int x0 = CellX(box.lowerBound.x), x1 = CellX(box.upperBound.x);
        int y0 = CellY(box.lowerBound.y), y1 = CellY(box.upperBound.y);
        if (box.upperBound.x < origin.x || box.upperBound.y < origin.y || box.lowerBound.x > top.x ||
            box.lowerBound.y > top.y)
            return;
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int cell = y * nx + x;
                for (int32_t i = cellStart[size_t(cell)], e = cellStart[size_t(cell) + 1]; i < e; ++i) {
                    const Item& it = items[size_t(i)];
                    if (!b2TestOverlap(box, it.box)) continue;
                    // Report a pair only in the cell holding the corner where both boxes begin.
                    if (CellX(std::max(box.lowerBound.x, it.box.lowerBound.x)) != x ||
                        CellY(std::max(box.lowerBound.y, it.box.lowerBound.y)) != y)
                        continue;
                    f(it.slot);
                }
            }
        }
    }

private:
    int CellX(float v) const { return std::clamp(SaturatingInt(std::floor((v - origin.x) * inv)), 0, nx - 1); }
    int CellY(float v) const { return std::clamp(SaturatingInt(std::floor((v - origin.y) * inv)), 0, ny - 1); }

    float inv = 1;
    b2Vec2 origin{0, 0}, top{0, 0};
    int nx = 0, ny = 0;
    std::vector<int32_t> cellStart;
    std::vector<Item> items;
    std::vector<int32_t> fill;
};

} // namespace platform
