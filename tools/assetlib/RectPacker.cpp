/*
 * Packs rects page by page from a list of free areas that may overlap one another. Pack sorts the
 * inputs from large to small and offers each to PlaceOne, which picks a free area and has
 * SplitAndPrune cut the used part out of the list. Rects that find no room wait for the next page.
 * Each call to Pack rebuilds pageSizes, so PageCount and PageSize describe the latest call.
 */
#include "tools/assetlib/RectPacker.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <numeric>

namespace tools {

RectPacker::RectPacker(int maxWidth, int maxHeight, int padding)
    : maxWidth(maxWidth), maxHeight(maxHeight), padding(padding) {
    assert(maxWidth > 0 && maxHeight > 0 && padding >= 0 && "RectPacker: bad page size or padding");
}

// Compares the gaps left beside the rect, the shorter one first and the longer one on a tie. A
// 10x10 rect prefers a 12x30 area (gaps 2 and 20) to a 15x15 one (gaps 5 and 5). On a full tie the
// earlier area wins, which keeps the result repeatable. When nothing fits, best stays at
// free.size() and the outputs are left alone.
bool RectPacker::PlaceOne(std::vector<Free>& free, int w, int h, int& outX, int& outY) const {
    int bestShort = INT_MAX, bestLong = INT_MAX;
    std::size_t best = free.size();
    for (std::size_t i = 0; i < free.size(); ++i) {
        const Free& f = free[i];
        if (w > f.w || h > f.h) continue;
        const int dw = f.w - w, dh = f.h - h;
        const int s = std::min(dw, dh), l = std::max(dw, dh);
        if (s < bestShort || (s == bestShort && l < bestLong)) {
            bestShort = s;
            bestLong = l;
            best = i;
        }
    }
    if (best == free.size()) return false;
    outX = free[best].x;
    outY = free[best].y;
    SplitAndPrune(free, Free{outX, outY, w, h});
    return true;
}

void RectPacker::SplitAndPrune(std::vector<Free>& free, const Free& u) {
    std::vector<Free> next;
    // Free areas overlap, so the used rect can cut into several of them, not just the one it was
    // placed in; each has to be checked.
    for (const Free& f : free) {
        const bool overlaps = u.x < f.x + f.w && u.x + u.w > f.x && u.y < f.y + f.h && u.y + u.h > f.y;
        if (!overlaps) {
            next.push_back(f);
            continue;
        }
        // Each strip keeps the full height or width of f, so strips overlap at the corners. Taking
        // 4x4 from the top left of a 10x10 area leaves 6x10 at (4, 0) and 10x6 at (0, 4).
        if (u.x > f.x) next.push_back({f.x, f.y, u.x - f.x, f.h});
        if (u.x + u.w < f.x + f.w) next.push_back({u.x + u.w, f.y, f.x + f.w - u.x - u.w, f.h});
        if (u.y > f.y) next.push_back({f.x, f.y, f.w, u.y - f.y});
        if (u.y + u.h < f.y + f.h) next.push_back({f.x, u.y + u.h, f.w, f.y + f.h - u.y - u.h});
    }
    // Drop free rects held inside another one.
    std::vector<Free> pruned;
    for (std::size_t i = 0; i < next.size(); ++i) {
        const Free& a = next[i];
        bool inside = false;
        for (std::size_t j = 0; j < next.size() && !inside; ++j) {
            if (i == j) continue;
            const Free& b = next[j];
            const bool contained = a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
            // Of two equal rects keep the first.
            const bool same = a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
            // Equal rects contain each other, so without j < i both would be dropped and their
            // space lost.
            inside = contained && (!same || j < i);
        }
        if (!inside) pruned.push_back(a);
    }
    free.swap(pruned);
}

std::vector<RectPlacement> RectPacker::Pack(const std::vector<RectSize>& sizes) {
    pageSizes.clear();
    std::vector<RectPlacement> out(sizes.size());
    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    // Sorts by longer side, then by area. The sort is stable, so full ties stay in input order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int ma = std::max(sizes[a].w, sizes[a].h), mb = std::max(sizes[b].w, sizes[b].h);
        if (ma != mb) return ma > mb;
        return sizes[a].w * sizes[a].h > sizes[b].w * sizes[b].h;
    });
    // Each rect takes its padding on the right and bottom; the bin grows by one padding so the last column
    // and row still reach the page edge.
    std::vector<std::size_t> pending;
    for (std::size_t i : order) {
        // Skipped rects, empty ones included, keep the default page of -1 in out.
        if (sizes[i].w <= 0 || sizes[i].h <= 0 || sizes[i].w > maxWidth || sizes[i].h > maxHeight) continue;
        pending.push_back(i);
    }
    while (!pending.empty()) {
        const int page = PageCount();
        // With a page side of 64 and padding 2 the bin side is 66, so a rect 64 wide, which asks
        // for 66, still fits.
        std::vector<Free> free{{0, 0, maxWidth + padding, maxHeight + padding}};
        RectSize used{0, 0};
        std::vector<std::size_t> left;
        for (std::size_t i : pending) {
            int x = 0, y = 0;
            if (PlaceOne(free, sizes[i].w + padding, sizes[i].h + padding, x, y)) {
                out[i] = {page, x, y};
                // Leaves the padding out, so a page has no empty strip at its right or bottom
                // edge.
                used.w = std::max(used.w, x + sizes[i].w);
                used.h = std::max(used.h, y + sizes[i].h);
            } else {
                left.push_back(i);
            }
        }
        // Each page must take at least one rect, or this loop would never end. The size filter
        // above ensures it, as the first pending rect meets an empty bin.
        assert(left.size() < pending.size() && "RectPacker: a fitting rect was not placed on an empty page");
        pageSizes.push_back(used);
        pending.swap(left);
    }
    return out;
}

} // namespace tools
