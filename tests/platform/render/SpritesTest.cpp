/*
 * Checks how sprite names turn into sprites: from the atlas index, from single background
 * pictures, and through a SpriteRef that holds on to a name. Each test puts its files in a
 * temporary asset root before the first look-up, because that look-up is what reads the index. The
 * refused entries and the log lines show that one bad entry does not spoil the good ones beside
 * it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "platform/Log.h"
#include "platform/render/SpriteRef.h"

using namespace platform;
using namespace testing_support;

namespace {

class SpritesTest : public RenderTest {
protected:
    SpritesTest() {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("nr_sprites_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "art" / "backgrounds");
        engine.SetAssetRoot(root);
    }
    ~SpritesTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

// The index the atlas packer writes.
const char* kIndex = R"({"pages": [{"file": "sprites_0.png", "w": 512, "h": 256}],
  "sprites": {
    "ship": {"atlas": "sprites_0.png", "x": 10, "y": 20, "w": 64, "h": 32, "pivot": [0.5, 0.25]},
    "escape": {"atlas": "../../secret.png", "x": 0, "y": 0, "w": 8, "h": 8},
    "nested": {"atlas": "sub/page.png", "x": 0, "y": 0, "w": 8, "h": 8},
    "flat": {"atlas": "sprites_0.png", "x": 0, "y": 0, "w": 0, "h": 8},
    "broken": {"atlas": "sprites_0.png", "x": "ten"}
  }})";

TEST_F(SpritesTest, AtlasIndexUnderTheAssetRootIsReadOnFirstLookUp) {
    // The unnamed stream closes at the end of this statement, so the index is complete on disk
    // before Find reads it.
    std::ofstream(root / "art" / "sprites.json") << kIndex;
    LogCapture log;
    const Sprite* ship = Sprites::Find("ship");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->texture, (root / "art" / "sprites_0.png").string());
    EXPECT_EQ(ship->rect, (Rect{10, 20, 64, 32}));
    EXPECT_EQ(ship->textureSize, (Vec2{512, 256}));
    EXPECT_EQ(ship->pivot, (Vec2{0.5f, 0.25f}));
    EXPECT_EQ(ship->pixelsPerUnit, 100);
    // The corner lies left of and below the pivot: -0.5 * 64 / 100 = -0.32 and -0.25 * 32 / 100 =
    // -0.08.
    EXPECT_EQ(ship->localMin(), (Vec2{-0.32f, -0.08f}));
    EXPECT_EQ(Sprites::Find("escape"), nullptr) << "a page outside the index's folder is refused";
    EXPECT_EQ(Sprites::Find("nested"), nullptr);
    EXPECT_EQ(Sprites::Find("flat"), nullptr);
    EXPECT_EQ(Sprites::Find("broken"), nullptr);
    EXPECT_TRUE(log.Contains("\"escape\" names the page \"../../secret.png\""));
    EXPECT_TRUE(log.Contains("sprite \"broken\" wants atlas, x, y, w and h"));
    // Asked for twice on purpose: a missing name is logged the first time only, so a look-up every
    // frame cannot flood the log.
    Sprites::Find("missing");
    Sprites::Find("missing");
    EXPECT_EQ(log.Count("no sprite named \"missing\""), 1);
}

TEST_F(SpritesTest, BackgroundPicturesAreWholeTextureSprites) {
    // The PNG signature and IHDR chunk are all that is read.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0x04, 0x00, 0, 0, 0x02, 0x00};
    // Width and height are big-endian in IHDR: 0x0400 is 1024 and 0x0200 is 512, or 10.24 by 5.12
    // units at 100 pixels a unit. Binary mode keeps the signature's line-end bytes as they are.
    std::ofstream(root / "art" / "backgrounds" / "sky.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(root / "art" / "backgrounds" / "junk.png") << "not a picture";
    const Sprite* sky = Sprites::Find("backgrounds/sky");
    ASSERT_NE(sky, nullptr);
    EXPECT_EQ(sky->rect, (Rect{0, 0, 1024, 512}));
    EXPECT_EQ(sky->worldSize(), (Vec2{10.24f, 5.12f}));
    EXPECT_EQ(Sprites::Find("backgrounds/junk"), nullptr);
}

TEST_F(SpritesTest, SpriteRefResolvesLazilyAndAgainAfterTheDatabaseIsCleared) {
    SpriteRef ref("late");
    EXPECT_EQ(ref.Get(), nullptr);
    const Sprite* first = Square("late");
    EXPECT_EQ(ref.Get(), first) << "a miss is not cached for good";
    Sprites::Clear();
    EXPECT_EQ(ref.Get(), nullptr) << "no dangling pointer after a clear";
    // The name is registered anew, so the ref has to look it up again rather than return the
    // pointer it had before the clear.
    const Sprite* second = Square("late", 50);
    EXPECT_EQ(ref.Get(), second);
    EXPECT_EQ(SpriteRef().Get(), nullptr);
}

} // namespace
