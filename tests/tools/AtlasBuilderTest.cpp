/*
 * Checks the atlas builder through its output: the JSON index must lead to page pixels equal to
 * the source sprites. Other tests cover sprites too big for a page, the pivot text format and a
 * PNG round trip. Filled gives each pixel of an image its own value, so a shifted or swapped copy
 * fails the comparison.
 */
#include <gtest/gtest.h>

#include "tools/assetlib/AtlasBuilder.h"

using tools::AtlasBuilder;
using tools::PngImage;

namespace {

// Adds the row-major pixel number from bit 8 up: in a 7 wide image, pixel (2, 1) is number 9. The
// largest here, 2499 in the 50x50 image, stays below the top byte, which tells a, b and c apart.
PngImage Filled(int w, int h, std::uint32_t base) {
    PngImage img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.SetPixel(x, y, base + static_cast<std::uint32_t>((y * w + x) << 8));
    return img;
}

TEST(AtlasBuilder, JsonPointsAtTheCopiedPixels) {
    AtlasBuilder builder(64, 2);
    const PngImage a = Filled(30, 20, 0x10000000u | 0xFF), b = Filled(20, 30, 0x20000000u | 0xFF),
                   c = Filled(50, 50, 0x30000000u | 0xFF);
    ASSERT_TRUE(builder.Add("a", a, 0.0f, 0.5f));
    ASSERT_TRUE(builder.Add("b", b));
    ASSERT_TRUE(builder.Add("c", c)); // does not share a 64 page with the others
    EXPECT_FALSE(builder.Add("a", b)) << "a name is one sprite";

    const auto result = builder.Build("sprites");
    EXPECT_TRUE(result.errors.empty());
    // a and b fit side by side, 30 + 2 + 20 = 52 of 64. Next to c only 64 - 50 - 2 = 12 is left,
    // so it needs a second page.
    ASSERT_EQ(result.pages.size(), 2u);
    ASSERT_EQ(result.json["pages"].size(), 2u);
    EXPECT_EQ(result.json["pages"][1]["file"], "sprites_1.png");

    const std::pair<const char*, const PngImage*> sprites[] = {{"a", &a}, {"b", &b}, {"c", &c}};
    for (const auto& [name, img] : sprites) {
        const auto& s = result.json["sprites"][name];
        const std::string file = s["atlas"];
        const int page = file == "sprites_0.png" ? 0 : 1;
        EXPECT_EQ(result.json["pages"][page]["w"], result.pages[page].Width());
        const int x = s["x"], y = s["y"], w = s["w"], h = s["h"];
        ASSERT_EQ(w, img->Width());
        ASSERT_EQ(h, img->Height());
        for (int yy = 0; yy < h; ++yy)
            for (int xx = 0; xx < w; ++xx)
                ASSERT_EQ(result.pages[page].Pixel(x + xx, y + yy), img->Pixel(xx, yy)) << name;
    }
    EXPECT_EQ(result.json["sprites"]["a"]["pivot"], nlohmann::json::parse("[0.0, 0.5]"));
    // b was added without a pivot and gets the centre.
    EXPECT_EQ(result.json["sprites"]["b"]["pivot"], nlohmann::json::parse("[0.5, 0.5]"));
}

TEST(AtlasBuilder, TooBigSpriteIsReportedAndLeftOut) {
    AtlasBuilder builder(32, 2);
    builder.Add("huge", PngImage(40, 8));
    builder.Add("small", PngImage(8, 8));
    // The width of 40 alone rules out the first sprite; the second must still be placed.
    const auto result = builder.Build("s");
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0], "huge (40x8) does not fit a 32x32 page");
    EXPECT_FALSE(result.json["sprites"].contains("huge"));
    EXPECT_TRUE(result.json["sprites"].contains("small"));
}

TEST(AtlasBuilder, PivotFile) {
    std::string error;
    auto ok = AtlasBuilder::ParsePivots("# fills grow from the left\nbar_fill 0 0.5\n\nship 0.4 0.5\n", "p.txt", error);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->at("bar_fill"), (std::pair{0.0f, 0.5f}));
    EXPECT_EQ(ok->size(), 2u);
    // One bad line rejects the whole file, and the message counts lines from 1.
    EXPECT_FALSE(AtlasBuilder::ParsePivots("a 0 0\nb 0.5\n", "p.txt", error));
    EXPECT_EQ(error, "p.txt:2: wants 'name pivotX pivotY'");
}

TEST(PngImage, SaveThenLoadKeepsPixels) {
    const PngImage img = Filled(7, 5, 0x11223380u);
    const auto path = std::filesystem::path(::testing::TempDir()) / "nr_png_roundtrip.png";
    ASSERT_TRUE(img.Save(path));
    auto back = PngImage::Load(path);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), 7);
    ASSERT_EQ(back->Height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(back->Pixel(x, y), img.Pixel(x, y));
    // With the file gone, the same path serves as the missing file.
    std::filesystem::remove(path);
    EXPECT_FALSE(PngImage::Load(path)) << "a missing file is an error, not a crash";
}

} // namespace
