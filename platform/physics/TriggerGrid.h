#pragma once
// A uniform grid over one layer's colliders, rebuilt every physics step: cells about the size of the
// layer's average collider, items counting-sorted into one array. Query visits each item overlapping
// a box once, handing it the item.
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

class TriggerGrid {
public:
    // What a trigger's query needs of a collider, so the query never reads the collider's slot.
    struct Item {
        enum : uint8_t { kTrigger = 1, kCircle = 2, kSweep = 4 };
        int32_t slot;
        b2AABB box;
        uint32_t gen = 0;
        int32_t body = -1;
        uint32_t object = 0; // the object's slot index: unique among live objects
        b2Vec2 center{0, 0};
        float radius = 0;
        uint8_t flags = 0;
        uint8_t layer = 0;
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
        const Entry* en = entries.data();
        const Item* it = items.data();
        const int32_t* start = cellStart.data();
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const int cell = y * nx + x;
                // The hits of a run of entries first, without a branch an entry (which half of them
                // would mispredict), then the calls in the entries' order.
                for (int32_t i = start[cell], e = start[cell + 1]; i < e;) {
                    int32_t hits[32];
                    int n = 0;
                    for (const int32_t stop = std::min(e, i + 32); i < stop; ++i) {
                        const b2AABB& b = en[i].box;
                        // As b2TestOverlap (a NaN gap counts as touching), and reported only in the
                        // cell holding the corner where both boxes begin.
                        const int hit = int(!(b.lowerBound.x - box.upperBound.x > 0)) &
                                        int(!(b.lowerBound.y - box.upperBound.y > 0)) &
                                        int(!(box.lowerBound.x - b.upperBound.x > 0)) &
                                        int(!(box.lowerBound.y - b.upperBound.y > 0)) &
                                        int(std::max(x0, en[i].cx) == x) & int(std::max(y0, en[i].cy) == y);
                        hits[n] = i;
                        n += hit;
                    }
                    for (int k = 0; k < n; ++k) f(it[hits[k]]);
                }
            }
        }
    }

private:
    int CellX(float v) const { return Cell((v - origin.x) * inv, nx); }
    int CellY(float v) const { return Cell((v - origin.y) * inv, ny); }
    // floor(t) clamped to [0, n - 1], NaN as 0, without a call to floor: inside the range, a cast of a
    // positive value is its floor.
    static int Cell(float t, int n) {
        if (!(t > 0)) return 0;
        if (t >= static_cast<float>(n - 1)) return n - 1;
        return std::min(static_cast<int>(t), n - 1);
    }

    float inv = 1;
    b2Vec2 origin{0, 0}, top{0, 0};
    int nx = 0, ny = 0;
    // The box and first cell of each entry, scanned by queries; the item beside it, read on a hit.
    struct Entry {
        b2AABB box;
        int32_t cx, cy;
    };
    std::vector<int32_t> cellStart;
    std::vector<Entry> entries;
    std::vector<Item> items;
    std::vector<int32_t> fill;
};

} // namespace platform
