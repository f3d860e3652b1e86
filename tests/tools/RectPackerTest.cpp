/*
 * Tests the packer by rules its layout must keep, not by fixed positions. Each case in the table
 * goes through one parameterised test, which checks page bounds, spacing between rectangles and
 * the counts of pages and left-out rectangles. A separate test packs one input twice and compares
 * the results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/assetlib/RectPacker.h"

using tools::RectPacker;
using tools::RectSize;

namespace {

struct PackCase {
    std::string name;
    std::vector<RectSize> sizes;
    int maxSide;
    int padding;
    int pages;      // expected page count
    int unplaced;   // how many are too big for a page
};

std::vector<RectSize> Many(int count, int w, int h) { return std::vector<RectSize>(count, RectSize{w, h}); }
// Varied sizes that are the same on each run: i = 1 gives 45x59. Widths stay in 8 to 97 and
// heights in 6 to 75.
std::vector<RectSize> Mixed() {
    std::vector<RectSize> v;
    for (int i = 0; i < 60; ++i) v.push_back({8 + (i * 37) % 90, 6 + (i * 53) % 70});
    return v;
}
std::vector<RectSize> Concat(std::vector<RectSize> a, const std::vector<RectSize>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RectPacking : public ::testing::TestWithParam<PackCase> {};

TEST_P(RectPacking, PlacesWithoutOverlapInsideThePage) {
    const PackCase& c = GetParam();
    RectPacker packer(c.maxSide, c.maxSide, c.padding);
    const auto placed = packer.Pack(c.sizes);
    // Results are matched to inputs by index below, so the counts must agree first.
    ASSERT_EQ(placed.size(), c.sizes.size());
    EXPECT_EQ(packer.PageCount(), c.pages);

    int unplaced = 0;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const auto& p = placed[i];
        const auto& s = c.sizes[i];
        if (p.page < 0) {
            ++unplaced;
            // A rectangle may be left out only if it has no area or is larger than an empty page.
            EXPECT_TRUE(s.w > c.maxSide || s.h > c.maxSide || s.w <= 0 || s.h <= 0) << "rect " << i << " fits";
            continue;
        }
        ASSERT_LT(p.page, packer.PageCount());
        const RectSize page = packer.PageSize(p.page);
        EXPECT_GE(p.x, 0);
        EXPECT_GE(p.y, 0);
        EXPECT_LE(p.x + s.w, page.w) << "rect " << i << " past the page's right edge";
        EXPECT_LE(p.y + s.h, page.h) << "rect " << i << " past the page's bottom edge";
        EXPECT_LE(page.w, c.maxSide);
        EXPECT_LE(page.h, c.maxSide);
        for (std::size_t j = 0; j < i; ++j) {
            const auto& q = placed[j];
            const auto& t = c.sizes[j];
            // Rectangles on different pages may share coordinates.
            if (q.page != p.page) continue;
            // Grow one rect by the padding: the two must still not touch.
            const bool apart = p.x + s.w + c.padding <= q.x || q.x + t.w + c.padding <= p.x ||
                               p.y + s.h + c.padding <= q.y || q.y + t.h + c.padding <= p.y;
            EXPECT_TRUE(apart) << "rects " << j << " and " << i << " overlap or sit closer than the padding";
        }
    }
    EXPECT_EQ(unplaced, c.unplaced);
}

// Padding counts between rectangles but not at the page edge: 127 + 2 + 127 = 256 fills a page,
// while 128 + 2 + 128 = 258 needs two. Squares of 60 go four to a row, 4 * 60 + 3 * 2 = 246, so 16
// to a page and 40 need three pages. Without padding, 16 squares of 64 fill the page exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPacking,
    ::testing::Values(PackCase{"Empty", {}, 256, 2, 0, 0},
                      PackCase{"One", {{10, 20}}, 256, 2, 1, 0},
                      PackCase{"ExactlyThePage", {{256, 256}}, 256, 2, 1, 0},
                      PackCase{"TwoFullWidthRowsSharePageWithPadding", {{256, 127}, {256, 127}}, 256, 2, 1, 0},
                      PackCase{"TwoRowsOnePixelTooTall", {{256, 128}, {256, 128}}, 256, 2, 2, 0},
                      PackCase{"ManySquaresOverflowToPages", Many(40, 60, 60), 256, 2, 3, 0},
                      PackCase{"MixedSizes", Mixed(), 512, 2, 1, 0},
                      PackCase{"NoPadding", Many(16, 64, 64), 256, 0, 1, 0},
                      PackCase{"TooBigIsLeftOut", Concat({{300, 10}, {10, 300}}, Many(3, 50, 50)), 256, 2, 1, 2},
                      PackCase{"ZeroSizeIsLeftOut", {{0, 10}, {10, 10}}, 64, 2, 1, 1}),
    [](const auto& info) { return info.param.name; });

TEST(RectPacker, SameInputSameLayout) {
    // Two separate packers, so the second run starts without anything left from the first.
    RectPacker a(512, 512, 2), b(512, 512, 2);
    const auto pa = a.Pack(Mixed());
    const auto pb = b.Pack(Mixed());
    for (std::size_t i = 0; i < pa.size(); ++i) {
        EXPECT_EQ(pa[i].page, pb[i].page);
        EXPECT_EQ(pa[i].x, pb[i].x);
        EXPECT_EQ(pa[i].y, pb[i].y);
    }
}

} // namespace
