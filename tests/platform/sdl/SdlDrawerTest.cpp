// The draw list drawn by SDL's software renderer into a surface we can read back: no display needed.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "SoftwareCanvas.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleDrawSource.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"
#include "platform/render/TextMesh.h"
#include "platform/sdl/SdlDrawer.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlScreenshot.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Where the DejaVu fonts are looked for. Tests that need real glyphs check for the file first, so
// the others still run on a machine without it.
const fs::path kSystemFonts = "/usr/share/fonts/truetype/dejavu";

// Two quads of a plain colour per frame, as a particle system gives them.
class FakeParticles : public Renderer {
    NR_COMPONENT(FakeParticles, Renderer)
public:
    // The quads are one unit wide and centred at x = -2 and x = 2, which leaves a gap at the
    // origin for the test to look through.
    struct Source : ParticleDrawSource {
        void AppendQuads(std::vector<Quad>& out) const override {
            for (float x : {-2.0f, 2.0f}) {
                Quad q;
                q.corners[0] = {x - 0.5f, -0.5f, 0};
                q.corners[1] = {x + 0.5f, -0.5f, 0};
                q.corners[2] = {x + 0.5f, 0.5f, 0};
                q.corners[3] = {x - 0.5f, 0.5f, 0};
                q.color = {1, 1, 0, 1};
                out.push_back(q);
            }
        }
    } source;
    Bounds bounds() const override { return {{0, 0, 0}, {3, 1, 0}}; }
    // The item only points at the source inside this component, so the component must live until
    // the frame has been drawn.
    bool FillDrawItem(DrawItem& item) const override {
        item.kind = DrawKind::Particles;
        item.particles = &source;
        item.bounds = bounds();
        return true;
    }
};
void FakeParticles::Reflect(TypeBuilder<FakeParticles>&) {}

// Draws whole engine frames through a RenderSystem into the canvas's surface. Tests place a camera
// and sprites, call Frame, then read single pixels back.
class SdlDrawerTest : public ::testing::Test, protected SoftwareCanvas {
protected:
    static constexpr int kW = 160, kH = 90; // 16:9; a camera of size 5 shows 9 pixels a world unit

    SdlDrawerTest() : SoftwareCanvas(kW, kH, kSystemFonts) {
        // The screen must have the canvas's size, as the pixel positions in the tests are worked
        // out from kW and kH.
        Screen::SetSize(kW, kH);
        render.SetBackend(drawer.get());
        engine.AddSystem(&render);
        dir = fs::temp_directory_path() / ("nr_sdl_drawer_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        // White leaves a sprite's colour unchanged when the two are multiplied, so the tests can
        // expect the tint itself.
        SDL_FillRect(white, nullptr, 0xffffffffu);
        IMG_SavePNG(white, (dir / "white.png").string().c_str());
        SDL_FreeSurface(white);
        Sprite s;
        s.name = "white";
        s.texture = (dir / "white.png").string();
        s.textureSize = {4, 4};
        s.rect = {0, 0, 4, 4};
        s.pixelsPerUnit = 4; // one world unit
        Sprites::Add(s);
    }
    ~SdlDrawerTest() override {
        // The engine was given a bare pointer to render, and render is declared after it and so
        // destroyed first. It has to be taken out here, while both still exist.
        engine.RemoveSystem(&render);
        render.SetBackend(nullptr);
        FontMetrics::Install(nullptr); // it measures with the fonts about to go
        fs::remove_all(dir);
    }

    // Ten units back on z, so that objects at z = 0 are in front of it. The engine's object owns
    // the camera; the pointer is only for changing its settings.
    Camera* MakeCamera(Color background) {
        GameObject* o = engine.CreateObject("Camera");
        o->transform().SetPosition({0, 0, -10});
        auto* c = o->AddComponent<Camera>();
        c->backgroundColor = background;
        return c;
    }
    // The white sprite is one unit square, so the scale is its side in world units: the default 3
    // gives 27 pixels. Order decides which sprite is drawn later.
    SpriteRenderer* MakeSprite(Vec3 pos, Color color, float scale = 3, int order = 0) {
        GameObject* o = engine.CreateObject("Sprite");
        o->transform().SetPosition(pos);
        o->transform().SetLocalScale({scale, scale, 1});
        auto* r = o->AddComponent<SpriteRenderer>();
        r->sprite = SpriteRef("white");
        r->color = color;
        r->sortingOrder = order;
        return r;
    }
    SDL_Color Pixel(int x, int y) const {
        SDL_Color c{};
        Uint32 v = static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x];
        SDL_GetRGBA(v, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    // Allows two steps of 255 either way, as blending half-transparent colours may round up or
    // down.
    static void ExpectRgb(SDL_Color c, int r, int g, int b, const char* what) {
        EXPECT_NEAR(c.r, r, 2) << what;
        EXPECT_NEAR(c.g, g, 2) << what;
        EXPECT_NEAR(c.b, b, 2) << what;
    }
    // Objects made or changed since the last call show up only after this. The flush makes SDL
    // carry out its queued drawing before the surface is read.
    void Frame() {
        engine.Run(1, 0.02f);
        SDL_RenderFlush(renderer);
    }

    Engine engine;
    RenderSystem render;
    fs::path dir;
};

TEST_F(SdlDrawerTest, SpritesShowTintedOverTheCameraBackground) {
    MakeCamera({0, 0, 1, 1});
    MakeSprite({0, 0, 0}, {1, 0, 0, 1});
    // Four units to the right is 36 pixels, so its middle is at x = 116. Half of the green and
    // half of the blue remain there: 128 and 127.
    MakeSprite({4, 0, 0}, {0, 1, 0, 0.5f});
    Frame();
    ExpectRgb(Pixel(80, 45), 255, 0, 0, "the tinted sprite at the centre");
    ExpectRgb(Pixel(5, 5), 0, 0, 255, "the background");
    ExpectRgb(Pixel(80 + 36, 45), 0, 128, 127, "half-transparent green over blue");
    ExpectRgb(Pixel(80 + 36, 45 - 18), 0, 0, 255, "outside the 27-pixel square");
}

TEST_F(SdlDrawerTest, AdditiveMaterialsAddTheirLight) {
    MakeCamera({0, 0, 1, 1});
    SpriteRenderer* r = MakeSprite({0, 0, 0}, {1, 0, 0, 1});
    auto additive = std::make_shared<Material>("Additive");
    additive->blend = BlendMode::Additive;
    // The material's colour multiplies the sprite's, giving red at alpha 0.5. Adding 255 * 0.5 =
    // 128 to the red channel leaves the background's blue at 255.
    additive->SetColor({1, 1, 1, 0.5f});
    r->SetSharedMaterial(additive);
    Frame();
    ExpectRgb(Pixel(80, 45), 128, 0, 255, "half the red added to the blue, which stays");
}

TEST_F(SdlDrawerTest, LetterboxedCamerasLeaveBlackBars) {
    Camera* c = MakeCamera({0, 0, 1, 1});
    c->FitAspect(1.0f); // a square picture in a 16:9 output: 35 pixels of bar each side
    // 20 units are 180 pixels, wider than the whole output, so the sprite would cover the bars if
    // it were not clipped to the 90-pixel viewport at x = 35 to 125.
    MakeSprite({0, 0, 0}, {1, 0, 0, 1}, 20);
    Frame();
    ExpectRgb(Pixel(10, 45), 0, 0, 0, "left bar");
    ExpectRgb(Pixel(150, 45), 0, 0, 0, "right bar");
    ExpectRgb(Pixel(80, 45), 255, 0, 0, "the sprite inside");
    ExpectRgb(Pixel(40, 2), 255, 0, 0, "the sprite reaches the viewport's edge");
}

TEST_F(SdlDrawerTest, RunsOfOneTextureAndBlendDrawInOneCall) {
    MakeCamera({0, 0, 0, 1});
    // Each sprite has its own sorting order, which fixes the drawing order. One call is enough all
    // the same, since texture and blend mode never change along the way.
    for (int i = 0; i < 12; ++i) MakeSprite({static_cast<float>(i - 6), 0, 0}, {1, 1, 1, 1}, 0.5f, i);
    Frame();
    EXPECT_EQ(drawer->LastDrawCalls(), 1);

    auto additive = std::make_shared<Material>("Additive");
    additive->blend = BlendMode::Additive;
    // Orders from 100 up put these after the first twelve. Odd ones are additive and even ones
    // keep the default material, so the blend mode changes at each of the eleven steps from one to
    // the next.
    for (int i = 0; i < 12; ++i)
        MakeSprite({static_cast<float>(i - 6), 2, 0}, {1, 1, 1, 1}, 0.5f, 100 + i)
            ->SetSharedMaterial(i % 2 ? additive : nullptr);
    Frame();
    // The first new alpha sprite joins the run of twelve; each later change of blend mode starts a call.
    EXPECT_EQ(drawer->LastDrawCalls(), 12);
}

TEST_F(SdlDrawerTest, ParticlesDrawAsQuads) {
    MakeCamera({0, 0, 0, 1});
    engine.CreateObject("Particles")->AddComponent<FakeParticles>();
    Frame();
    // Two units are 18 pixels, and each quad reaches 4.5 pixels to either side of its middle, so
    // the centre of the picture stays black.
    ExpectRgb(Pixel(80 - 18, 45), 255, 255, 0, "left particle");
    ExpectRgb(Pixel(80 + 18, 45), 255, 255, 0, "right particle");
    ExpectRgb(Pixel(80, 45), 0, 0, 0, "between them");
}

TEST_F(SdlDrawerTest, MissingPictureIsLoggedOnceAndDrawsNothing) {
    Sprite s;
    s.name = "gone";
    // The sprite itself is well formed and only its file is missing, so the look-up succeeds and
    // the failure comes when the picture is loaded for drawing.
    s.texture = (dir / "no_such.png").string();
    s.rect = {0, 0, 4, 4};
    s.textureSize = {4, 4};
    s.pixelsPerUnit = 4;
    Sprites::Add(s);
    MakeCamera({0, 0, 1, 1});
    MakeSprite({0, 0, 0}, {1, 1, 1, 1})->sprite = SpriteRef("gone");
    LogCapture log;
    Frame();
    // The second frame needs the same picture again. The count of 1 shows that the failure is not
    // reported anew every frame.
    Frame();
    EXPECT_EQ(log.Count("cannot load the picture"), 1);
    ExpectRgb(Pixel(80, 45), 0, 0, 255, "nothing drawn in its place");
}

TEST_F(SdlDrawerTest, TextIsDrawnCentredOnItsAnchor) {
    if (!fs::exists(kSystemFonts / "DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    ASSERT_TRUE(fonts->Ready());
    // Installed for the whole process and tied to this fixture's fonts, which is why the
    // destructor takes it out again.
    FontMetrics::Install(std::make_unique<SdlFontMetrics>(*fonts));
    MakeCamera({0, 0, 0, 1});
    GameObject* o = engine.CreateObject("Label");
    auto* t = o->AddComponent<TextMesh>();
    t->text = "HI";
    t->fontSize = 32;
    t->characterSize = 10; // a font pixel is 0.1 world units: 0.9 output pixels
    t->color = {1, 1, 1, 1};
    Frame();
    // The box starts inside out, so the first bright pixel sets all four sides. If there is none,
    // maxX stays at -1 and the check below stops the test.
    int minX = kW, maxX = -1, minY = kH, maxY = -1;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            if (Pixel(x, y).r > 128) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    ASSERT_GE(maxX, 0) << "no text pixels at all";
    EXPECT_NEAR((minX + maxX) / 2.0, 80, 3) << "centred across";
    EXPECT_NEAR((minY + maxY) / 2.0, 45, 4) << "centred up and down";
    EXPECT_GT(maxY - minY, 15) << "capitals of a 29-pixel font";
    EXPECT_LT(maxY - minY, 32);
}

TEST_F(SdlDrawerTest, FontMetricsMeasureTheRealFont) {
    if (!fs::exists(kSystemFonts / "DejaVuSans.ttf")) GTEST_SKIP() << "fonts-dejavu-core is not installed";
    SdlFontMetrics m(*fonts);
    EXPECT_GT(m.LineWidth("WWWW", "", 32), m.LineWidth("iiii", "", 32)) << "a proportional font";
    // Twice the size must give twice the width, so text keeps its proportions when it is scaled.
    EXPECT_NEAR(m.LineWidth("Score", "", 64), 2 * m.LineWidth("Score", "", 32), 0.01f);
    EXPECT_NEAR(m.LineHeight("", 20), 20 * 1.16f, 20 * 0.1f) << "DejaVu's line gap";
    // The block is as wide as its longest line, "abc". The spacing counts only for the step to the
    // second line, so the height is 1 + 1.5 = 2.5 line heights.
    Vec2 block = m.Measure("ab\nabc", "", 32, 1.5f);
    EXPECT_FLOAT_EQ(block.x, m.LineWidth("abc", "", 32));
    EXPECT_FLOAT_EQ(block.y, m.LineHeight("", 32) * 2.5f);
}

TEST_F(SdlDrawerTest, FontNamesCannotReachOutsideTheFontFolder) {
    // Slashes, dots, spaces and the empty name are refused; letters, digits, hyphens and
    // underscores pass. A name therefore cannot carry a path or an extension.
    for (const char* bad : {"../../etc/passwd", "/etc/fonts", "a b", "dejavu.ttf", ""})
        EXPECT_FALSE(SdlFonts::ValidFontName(bad)) << bad;
    for (const char* good : {"DejaVuSans", "DejaVuSans-Bold", "my_font2"}) EXPECT_TRUE(SdlFonts::ValidFontName(good)) << good;
    // A plain return instead of a skip, because the name checks above have already run and should
    // count as passed.
    if (!fs::exists(kSystemFonts / "DejaVuSans.ttf")) return;
    LogCapture log;
    // This path leads back to a font that does exist in the same folder, so it is the form of the
    // name that is refused, not a missing file.
    EXPECT_NE(fonts->Font("../dejavu/DejaVuSans", 20), nullptr) << "falls back to the default font";
    EXPECT_EQ(log.Count("is not a plain file name"), 1);
}

TEST_F(SdlDrawerTest, ScreenshotWritesWhatIsDrawn) {
    MakeCamera({0, 0, 1, 1});
    MakeSprite({0, 0, 0}, {1, 0.5f, 0, 1});
    Frame();
    // Nothing has made the "shots" folder, so saving has to create it.
    fs::path file = dir / "shots" / "one.png";
    ASSERT_TRUE(SaveScreenshot(renderer, file));
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    EXPECT_EQ(loaded->w, kW);
    EXPECT_EQ(loaded->h, kH);
    // A PNG may load with three bytes a pixel. Converting to a 32-bit format is what lets the
    // lambda below step through it as Uint32 values.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) {
        SDL_Color c{};
        SDL_GetRGBA(static_cast<Uint32*>(rgba->pixels)[y * (rgba->pitch / 4) + x], rgba->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    ExpectRgb(at(80, 45), 255, 128, 0, "the sprite");
    ExpectRgb(at(1, 1), 0, 0, 255, "the background");
    EXPECT_EQ(at(1, 1).a, 255) << "screenshots are opaque";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
}

TEST(SdlScreenshot, NamesInOneSecondDoNotOverwriteEachOther) {
    fs::path dir = fs::temp_directory_path() / ("nr_sdl_shots_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // A fixed time, so both names are built from the same second and would be equal without the
    // suffix.
    std::time_t t = 1700000000;
    fs::path first = NextScreenshotPath(dir, t);
    EXPECT_EQ(first.parent_path(), dir);
    EXPECT_EQ(first.extension(), ".png");
    EXPECT_EQ(first.filename().string().rfind("screenshot-", 0), 0u);
    // The file must really exist, as a taken name is what moves the next one on to "-2". Its
    // content does not matter.
    std::ofstream(first) << "x";
    fs::path second = NextScreenshotPath(dir, t);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.stem().string(), first.stem().string() + "-2");
    fs::remove_all(dir);
}

} // namespace
