/*
 * Builds a strip of background tiles from a single first tile and checks its layout and how it
 * renews itself while moving left. The fixture makes the bounds and an inactive strip, adds the
 * tile and the component, then activates the strip and runs the frame that fills the queue. The
 * tests read the queued tiles' world edges, which must keep touching as the strip moves.
 */
#include <algorithm>
#include <vector>

#include "SceneryFixture.h"
#include "scenery/ParallaxJQ.h"

using namespace platform;

namespace {

class ParallaxTest : public scenery_test::SceneryTest {
protected:
    static constexpr float kW = 16; // the bounds' width
    // With a width of 16 this is -8 - 48 = -56, three widths left of the bounds' left edge.
    static constexpr float kLeftLimit = -kW / 2 - 3 * kW;

    ParallaxJQ* MakeStrip(float tileWidth) {
        MakeBounds({kW, 10});
        strip = engine.CreateObject("Strip");
        strip->SetActive(false);
        MakeSprite("1", {tileWidth, 10, 1}, &strip->transform());
        auto* p = strip->AddComponent<ParallaxJQ>();
        strip->SetActive(true);
        Frames(1);
        return p;
    }
    struct Tile {
        float left, right, scaleX;
    };
    std::vector<Tile> Tiles(const ParallaxJQ& p) const {
        std::vector<Tile> out;
        for (const ObjectRef& o : p.bgrQueue) {
            const Bounds b = o->GetComponent<SpriteRenderer>()->bounds();
            out.push_back({b.min().x, b.max().x, o->transform().localScale().x});
        }
        return out;
    }
    // The tiles sorted left to right must touch edge to edge.
    static void ExpectContiguous(std::vector<Tile> tiles) {
        // Sorts a copy, since a tile sent to the right end keeps its place in the queue, and queue
        // order then differs from screen order.
        std::sort(tiles.begin(), tiles.end(), [](const Tile& a, const Tile& b) { return a.left < b.left; });
        for (size_t i = 1; i < tiles.size(); ++i) EXPECT_NEAR(tiles[i].left, tiles[i - 1].right, 1e-3) << i;
    }
    GameObject* strip = nullptr;
};

TEST_F(ParallaxTest, TheStripSpansSixWidthsWithAnEvenCountOfAlternatingTiles) {
    struct Case {
        float tileWidth;
        size_t tiles;
    };
    // Off the exact boundaries: 7 tiles of 0.9 W pass six widths and an eighth evens the count.
    for (Case c : {Case{0.9f * kW, 8}, Case{1.1f * kW, 6}, Case{0.45f * kW, 14}, Case{2.5f * kW, 4},
                   Case{0.1f * kW, 30}}) {
        SCOPED_TRACE(c.tileWidth);
        ParallaxJQ* p = MakeStrip(c.tileWidth);
        const auto tiles = Tiles(*p);
        // Tiles of 0.45 W need 13.3 to span six widths, so 14 are made. The narrowest would need
        // 60 but stops at 30, which spans three widths.
        ASSERT_EQ(tiles.size(), c.tiles);
        EXPECT_NEAR(tiles.front().left, kLeftLimit - c.tileWidth / 2, 1e-3);
        // Odd tiles are mirrored. With an even count the last one is mirrored too, so the
        // unmirrored first tile can follow it and the alternation holds.
        for (size_t i = 0; i < tiles.size(); ++i) EXPECT_EQ(tiles[i].scaleX > 0, i % 2 == 0) << "tile " << i;
        ExpectContiguous(tiles);
        EXPECT_NEAR(p->minX, tiles.front().left, 1e-3);
        EXPECT_NEAR(p->maxX, tiles.back().right, 1e-3);
        for (const ObjectRef& o : p->bgrQueue) EXPECT_EQ(o->transform().parent(), &strip->transform());
        engine.Destroy(strip);
        engine.Destroy(engine.Find("GameBgrBounds"));
        Frames(1);
    }
}

TEST_F(ParallaxTest, ATileWhollyPastTheLeftLimitGoesToTheRightEnd) {
    const float w = 0.9f * kW;
    ParallaxJQ* p = MakeStrip(w);
    const float firstRight = Tiles(*p).front().right;
    const float end = p->maxX;

    // Just short of the limit: nothing moves.
    strip->transform().SetPosition({kLeftLimit - firstRight + 0.01f, 0, 0});
    Frames(1);
    EXPECT_NEAR(Tiles(*p).front().right, kLeftLimit + 0.01f, 1e-3);

    // Just past it: the first tile joins the right end, the strip stays whole and in step.
    strip->transform().SetPosition({kLeftLimit - firstRight - 0.01f, 0, 0});
    Frames(1);
    const auto tiles = Tiles(*p);
    // The queue's front is the tile that moved: the strip's right end was at 52 and the strip has
    // shifted by -7.21, so the tile's left edge now lies at 44.79.
    EXPECT_NEAR(tiles.front().left, end - firstRight + kLeftLimit - 0.01f, 1e-3);
    ExpectContiguous(tiles);
    EXPECT_EQ(tiles.size(), 8u);

    // Drifting left for a long while keeps the strip whole over the bounds.
    for (int i = 0; i < 400; ++i) {
        // 400 steps of 0.5 are 200 units, more than the strip's length of 115.2, so each of the
        // eight tiles is moved over at least once.
        strip->transform().Translate({-0.5f, 0, 0});
        Frames(1);
    }
    const auto later = Tiles(*p);
    ExpectContiguous(later);
    const float left = std::min_element(later.begin(), later.end(), [](auto& a, auto& b) { return a.left < b.left; })->left;
    EXPECT_GE(left, kLeftLimit - w - 0.5f);
    EXPECT_LE(left, -kW / 2);
    EXPECT_GE(p->maxX, kW / 2);
}

TEST_F(ParallaxTest, WithoutBoundsOrFirstTileTheStripIsLeftAlone) {
    GameObject* o = engine.CreateObject("Strip");
    auto* p = o->AddComponent<ParallaxJQ>();
    Frames(2);
    EXPECT_TRUE(p->bgrQueue.empty());
}

} // namespace
