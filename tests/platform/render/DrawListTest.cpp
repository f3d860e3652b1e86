/*
 * Checks the list of draw items that the render system builds each frame, and the visibility
 * callbacks that come with it. The tests create cameras and renderers, run frames, then read the
 * shared items and the passes, where a pass belongs to one camera and holds indices into those
 * items in drawing order. Changes to a renderer show in the list only after another frame. Text
 * measuring, materials and the slider are also checked directly, without going through a list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "RenderFixture.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/render/Quad.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/TextMesh.h"
#include "platform/render/UIImage.h"
#include "platform/render/UISlider.h"

using namespace platform;
using namespace testing_support;
using Strings = std::vector<std::string>;

namespace {

class DrawListTest : public RenderTest {};

TEST_F(DrawListTest, ItemsSortByLayerThenOrderThenFartherZThenCreation) {
    MakeCamera("Main", {0, 0, -10});
    MakeSprite("ui", {0, 0, 0}, "UI");
    MakeSprite("fg", {0, 0, 0}, "Foreground");
    MakeSprite("def-late", {0, 0, 0}, "Default", 0);
    MakeSprite("def-order5", {0, 0, 0}, "Default", 5);
    MakeSprite("def-near", {0, 0, -1}, "Default", 1);
    MakeSprite("def-far", {0, 0, 3}, "Default", 1);
    // An order of 100 does not lift this sprite out of its layer, nor does -100 pull the particles
    // below Default: the order is compared only between items of the same layer.
    MakeSprite("bg", {0, 0, 0}, "Background", 100);
    MakeSprite("particles", {0, 0, 0}, "ParticleLayer", -100);
    MakeSprite("def-later", {0, 0, 0}, "Default", 0);
    Frames(1);
    ASSERT_EQ(render.List().Passes().size(), 1u);
    // The two sprites with equal layer, order and z keep their creation order. Of the two with
    // order 1, z 3 is farther from a camera at z -10 than z -1, so it is drawn first and the
    // nearer one covers it.
    EXPECT_EQ(PassNames(0), (Strings{"bg", "def-late", "def-later", "def-far", "def-near", "def-order5", "particles",
                                     "fg", "ui"}));
}

TEST_F(DrawListTest, ProjectSortingLayerOrderComesFromTheSettingsFile) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    auto root = std::filesystem::temp_directory_path() / ("nr_render_layers_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "settings");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the engine gets the root.
    std::ofstream(root / "settings" / "sorting_layers.json") << R"({"layers": ["UI", "Default", "Background"]})";
    engine.SetAssetRoot(root);
    MakeCamera("Main", {0, 0, -10});
    MakeSprite("bg", {0, 0, 0}, "Background");
    MakeSprite("ui", {0, 0, 0}, "UI");
    MakeSprite("unknown", {0, 0, 0}, "NoSuchLayer");
    // Capturing starts before the first frame, since that is when the unknown layer is looked up
    // and the message is logged.
    LogCapture log;
    Frames(1);
    EXPECT_EQ(PassNames(0), (Strings{"ui", "unknown", "bg"})) << "an unknown layer sorts as Default";
    EXPECT_EQ(log.Count("no sorting layer named \"NoSuchLayer\""), 1);
    Frames(1);
    EXPECT_EQ(log.Count("no sorting layer named"), 1) << "logged once, not every frame";
    std::filesystem::remove_all(root);
}

TEST_F(DrawListTest, CamerasPassInDepthOrderAndDrawOnlyTheLayersOfTheirMask) {
    // Created first but with the greater depth, so the pass order cannot come from creation order.
    Camera* gui = MakeCamera("GUICamera", {100, 0, -10}, 5, 1);
    Camera* main = MakeCamera("Main", {0, 0, -10}, 5, -1);
    // A mask has one bit per layer: this camera draws everything but layer 5, and the other draws
    // layer 5 alone.
    main->cullingMask = ~(1 << 5);
    gui->cullingMask = 1 << 5;
    MakeSprite("world", {0, 0, 0});
    SpriteRenderer* button = MakeSprite("button", {100, 0, 0});
    button->gameObject().layer = 5;
    // Main covers this position but masks out the layer, while GUICamera draws the layer but looks
    // at x = 100, so neither one lists it.
    SpriteRenderer* hidden = MakeSprite("ui-under-main", {0, 0, 0});
    hidden->gameObject().layer = 5;
    Frames(1);
    auto passes = render.List().Passes();
    ASSERT_EQ(passes.size(), 2u);
    EXPECT_EQ(passes[0].camera, main);
    EXPECT_EQ(passes[1].camera, gui);
    EXPECT_EQ(PassNames(0), (Strings{"world"}));
    EXPECT_EQ(PassNames(1), (Strings{"button"}));
    EXPECT_FALSE(hidden->isVisible()) << "no camera draws its layer where it is";
}

TEST_F(DrawListTest, DisabledInactiveAndOffViewRenderersAreLeftOut) {
    MakeCamera("Main", {0, 0, -10}, 5);
    MakeSprite("shown", {0, 0, 0});
    MakeSprite("disabled", {0, 0, 0})->SetEnabled(false);
    MakeSprite("inactive", {0, 0, 0})->gameObject().SetActive(false);
    MakeSprite("far away", {50, 0, 0});
    // The centre is 0.4 past the edge of the view and the sprite reaches 0.5 to each side, so a
    // strip 0.1 wide remains in view.
    MakeSprite("edge", {5 * 16.0f / 9 + 0.4f, 0, 0}); // half a unit wide: overlaps the right edge
    MakeSprite("no sprite", {0, 0, 0})->sprite = nullptr;
    Frames(1);
    EXPECT_EQ(PassNames(0), (Strings{"shown", "edge"}));
    EXPECT_EQ(render.List().Items().size(), 2u) << "items nobody draws are not listed";
}

TEST_F(DrawListTest, SpriteQuadCarriesPageCornersUvColourAndFlip) {
    Camera* cam = MakeCamera("Main", {0, 0, -10});
    Sprite s;
    s.name = "ship";
    s.texture = "art/sprites_0.png";
    s.textureSize = {200, 100};
    // On the 200 x 100 page, u runs from 50 / 200 = 0.25 to 150 / 200 = 0.75. The rectangle's y
    // counts down from the top, so the picture's top is at v 20 / 100 = 0.2 and its bottom at 70 /
    // 100 = 0.7.
    s.rect = {50, 20, 100, 50}; // 1 x 0.5 units
    s.pivot = {0, 0};
    Sprites::Add(s);
    SpriteRenderer* r = MakeSprite("Ship", {1, 1, 0});
    r->sprite = SpriteRef("ship");
    r->color = {1, 0.5f, 1, 0.5f};
    r->flipX = true;
    // Scaling makes the 1 x 0.5 picture 2 x 1. With the pivot at its lower-left corner on (1, 1),
    // the flip sends the right edge to x = 1 - 2 = -1, and the top is at y = 2.
    r->transform().SetLocalScale({2, 2, 1});
    Frames(1);
    ASSERT_EQ(render.List().Items().size(), 1u);
    const DrawItem& item = render.List().Items()[0];
    EXPECT_EQ(item.kind, DrawKind::Sprite);
    EXPECT_EQ(item.quad.texture, "art/sprites_0.png");
    EXPECT_EQ(item.quad.uv[0], (Vec2{0.25f, 0.7f})) << "left-bottom of the picture";
    // The flip moves the corners and leaves the texture coordinates in place, so a backend that
    // applied flipX to this quad again would undo the mirroring.
    EXPECT_EQ(item.quad.uv[2], (Vec2{0.75f, 0.2f})) << "right-top of the picture";
    EXPECT_EQ(item.quad.corners[0], (Vec3{1, 1, 0}));
    EXPECT_EQ(item.quad.corners[1], (Vec3{-1, 1, 0})) << "flipX mirrors the picture about its pivot";
    EXPECT_EQ(item.quad.corners[2], (Vec3{-1, 2, 0}));
    EXPECT_EQ(item.quad.color, (Color{1, 0.5f, 1, 0.5f}));
    EXPECT_TRUE(item.flipX);
    // The mirrored corners run from right to left, yet the bounds still have their smaller x as
    // the minimum.
    EXPECT_EQ(r->bounds(), Bounds::FromMinMax({-1, 1, 0}, {1, 2, 0}));
    EXPECT_EQ(render.List().Passes()[0].camera, cam);
}

TEST_F(DrawListTest, MaterialInstanceIsTheRenderersOwnWhileTheSharedOneChangesAll) {
    MakeCamera("Main", {0, 0, -10});
    SpriteRenderer* a = MakeSprite("A", {0, 0, 0});
    SpriteRenderer* b = MakeSprite("B", {0, 0, 0});
    auto shared = std::make_shared<Material>("Enemy");
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    shared->SetColor({0, 1, 0, 1});
    // The first call gives the renderer a material of its own, and from then on A no longer
    // follows the shared one. B never asks for an instance, so it stays attached.
    Material* own = a->material();
    EXPECT_NE(own, shared.get());
    EXPECT_EQ(a->material(), own) << "the second call returns the same instance";
    own->SetColor("_Color", {1, 0, 0, 1});
    EXPECT_EQ(shared->color(), (Color{0, 1, 0, 1})) << "the instance does not write through";
    EXPECT_EQ(b->sharedMaterial(), shared.get());
    a->color = {1, 1, 1, 0.5f};
    Frames(1);
    auto colourOf = [&](const std::string& name) {
        for (const auto& i : render.List().Items())
            if (i.renderer->gameObject().name == name) return i.quad.color;
        // Reached when no listed item has that name. The result is then the default colour, which
        // differs from each colour expected below.
        return Color{};
    };
    // The product is taken per channel: (1, 1, 1, 0.5) times (1, 0, 0, 1) keeps the material's red
    // and the renderer's alpha.
    EXPECT_EQ(colourOf("A"), (Color{1, 0, 0, 0.5f})) << "renderer colour times the material's _Color";
    EXPECT_EQ(colourOf("B"), (Color{0, 1, 0, 1}));
    shared->SetColor({0, 0, 1, 1});
    Frames(1);
    EXPECT_EQ(colourOf("B"), (Color{0, 0, 1, 1})) << "a shared material change shows on its users";
    EXPECT_EQ(colourOf("A"), (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(Material::Default()->color(), (Color{})) << "the default material is never touched by instances";
}

TEST_F(DrawListTest, MaterialPropertiesReadDefaultsWhenMissing) {
    Material m;
    EXPECT_FALSE(m.HasProperty("_Blend"));
    EXPECT_EQ(m.GetFloat("_Blend"), 0);
    // A missing scale reads as 1 x 1, because 0 would squeeze the whole texture into one point.
    EXPECT_EQ(m.GetTextureScale("_Texture2"), (Vec2{1, 1}));
    m.SetTexture("_Texture2", "art/backgrounds/night.png");
    m.SetTextureOffset("_Texture2", {0.5f, 0});
    m.SetTextureScale("_Texture2", {2, 1});
    m.SetFloat("_Blend", 0.25f);
    EXPECT_EQ(m.GetTexture("_Texture2"), "art/backgrounds/night.png");
    EXPECT_EQ(m.GetTextureOffset("_Texture2"), (Vec2{0.5f, 0}));
    EXPECT_EQ(m.GetTextureScale("_Texture2"), (Vec2{2, 1}));
    EXPECT_EQ(m.GetFloat("_Blend"), 0.25f);
    EXPECT_EQ(m.GetTexture("_MainTex"), "");
}

TEST_F(DrawListTest, SceneFilesNameSpritesAndWriteMaterialsInline) {
    RegisterRenderComponents();
    // The scene refers to this sprite by name, so it is put in the database before the scene is
    // loaded.
    Square("hull");
    MakeCamera("Main", {0, 0, -10});
    engine.LoadSceneData(ParseSceneText(R"({"objects": [
        {"name": "Ship", "components": [{"type": "SpriteRenderer", "fields": {
            "sprite": "hull", "color": "#ff000080", "sortingLayerName": "Foreground", "sortingOrder": 3,
            "material": {"name": "Fade", "_Color": [1, 1, 0, 1], "_Blend": 0.5,
                         "_MainTex": {"texture": "a.png", "offset": [0.5, 0], "tiling": [2, 2]}}}}]}
    ]})", "test.json", "Test"));
    Frames(2);
    GameObject* ship = engine.Find("Ship");
    ASSERT_NE(ship, nullptr);
    auto* r = ship->GetComponent<SpriteRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sprite.Get(), Sprites::Find("hull"));
    // The file gives the layer as a name; the id is that layer's place in the sorting order.
    EXPECT_EQ(r->sortingLayerID(), SortingLayers::OrderOf("Foreground"));
    EXPECT_EQ(r->sortingOrder, 3);
    ASSERT_NE(r->sharedMaterial(), nullptr);
    // The material is written out inside the component's fields, so its name and properties come
    // from the scene text and no separate material file is involved.
    EXPECT_EQ(r->sharedMaterial()->name, "Fade");
    EXPECT_EQ(r->sharedMaterial()->GetFloat("_Blend"), 0.5f);
    EXPECT_EQ(r->sharedMaterial()->GetTextureOffset("_MainTex"), (Vec2{0.5f, 0}));
    EXPECT_EQ(r->sharedMaterial()->GetTexture("_MainTex"), "a.png");
}

TEST_F(DrawListTest, ParticleRenderersListTheirSourceForTheBackend) {
    struct Source : ParticleDrawSource {
        void AppendQuads(std::vector<Quad>& out) const override { out.push_back({}); }
    };
    // Static for two reasons: a local class cannot use an automatic variable of the enclosing
    // function, and the draw item keeps only a pointer, which is read after the frame has run.
    static Source source;
    class Particles : public Renderer {
    public:
        // The box has to overlap a camera's view, or the renderer would be left out like any other
        // that is off view.
        Bounds bounds() const override { return {transform().position(), {1, 1, 0}}; }
        // Returning true reports that there is something to draw. The item carries the source
        // instead of finished quads, and whoever draws it asks for them later.
        bool FillDrawItem(DrawItem& item) const override {
            item.kind = DrawKind::Particles;
            item.particles = &source;
            item.bounds = bounds();
            return true;
        }
        // This class declares no reflected type of its own, so it answers with the one of its
        // base.
        const ComponentType& GetType() const override { return Renderer::StaticType(); }
    };
    MakeCamera("Main", {0, 0, -10});
    GameObject* o = engine.CreateObject("Sparks");
    o->AddComponent<Particles>()->sortingLayerName = "ParticleLayer";
    Frames(1);
    ASSERT_EQ(render.List().Items().size(), 1u);
    const DrawItem& item = render.List().Items()[0];
    ASSERT_EQ(item.kind, DrawKind::Particles);
    std::vector<Quad> quads;
    item.particles->AppendQuads(quads);
    EXPECT_EQ(quads.size(), 1u);
}

TEST_F(DrawListTest, BuildingAgainReusesTheListsStorage) {
    MakeCamera("Main", {0, 0, -10});
    MakeCamera("GUICamera", {0, 0, -10}, 5, 2);
    // The repeating z values from 0 to 6 give the sort real work, so storage used while ordering
    // is exercised too.
    for (int i = 0; i < 50; ++i) MakeSprite(std::string("s").append(std::to_string(i)), {0, 0, static_cast<float>(i % 7)});
    // These frames let the vectors grow to the size they need before their addresses are noted.
    Frames(2);
    const DrawItem* items = render.List().Items().data();
    const uint32_t* order = render.List().Passes()[1].items.data();
    Frames(5);
    // An unchanged address after more frames shows that the vector was refilled in place and not
    // allocated again. The second pass is checked as well, since each pass has its own index list.
    EXPECT_EQ(render.List().Items().data(), items);
    EXPECT_EQ(render.List().Passes()[1].items.data(), order);
}

// ---------------------------------------------------------------- visibility

class Probe : public Component {
    NR_COMPONENT(Probe, Component)
public:
    // Two probes sit on one object, so the object's name could not tell their calls apart.
    std::string label;
    void OnBecameVisible() override { Calls().push_back(label + ".Visible"); }
    void OnBecameInvisible() override { Calls().push_back(label + ".Invisible"); }
};
void Probe::Reflect(TypeBuilder<Probe>&) {}

TEST_F(DrawListTest, LeavingEveryCamerasViewCallsEveryComponentOnce) {
    MakeCamera("Main", {0, 0, -10}, 5);
    Camera* second = MakeCamera("Second", {20, 0, -10}, 5);
    SpriteRenderer* r = MakeSprite("Shot", {0, 0, 0});
    r->gameObject().AddComponent<Probe>()->label = "a";
    r->gameObject().AddComponent<Probe>()->label = "b";
    Calls().clear();
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"a.Visible", "b.Visible"}));
    EXPECT_TRUE(r->isVisible());
    Calls().clear();
    // Main sees about 8.9 units to each side of x = 0 and Second the same around x = 20, so the
    // views do not overlap and the sprite changes from one to the other within a single frame.
    r->transform().SetPosition({20, 0, 0}); // out of Main, into Second
    Frames(3);
    EXPECT_TRUE(Calls().empty()) << "still seen by one camera";
    // With Second switched off no camera covers x = 20, so the change comes from the camera side
    // while the sprite stays where it is.
    second->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"a.Invisible", "b.Invisible"}));
    EXPECT_FALSE(r->isVisible());
    Calls().clear();
    Frames(3);
    EXPECT_TRUE(Calls().empty()) << "one call per change";
    r->transform().SetPosition({0, 0, 0});
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"a.Visible", "b.Visible"}));
    Calls().clear();
    // Unlike deactivating the whole object, this leaves the probes active, so they still receive
    // the call.
    r->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"a.Invisible", "b.Invisible"})) << "a switched-off renderer is seen by none";
}

TEST_F(DrawListTest, DeactivatedObjectsGetNoCallAndComeBackUnseen) {
    MakeCamera("Main", {0, 0, -10}, 5);
    SpriteRenderer* r = MakeSprite("Item", {0, 0, 0});
    r->gameObject().AddComponent<Probe>()->label = "p";
    Frames(1);
    Calls().clear();
    // The visible state is dropped without a callback. Because it is dropped, reactivating counts
    // as a fresh appearance and reports Visible again.
    r->gameObject().SetActive(false);
    Frames(1);
    EXPECT_TRUE(Calls().empty());
    EXPECT_FALSE(r->isVisible());
    r->gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"p.Visible"}));
    Calls().clear();
    engine.Destroy(&r->gameObject());
    Frames(2);
    EXPECT_TRUE(Calls().empty()) << "a destroyed object is gone, not invisible";
}

// ---------------------------------------------------------------- text and UI

TEST_F(DrawListTest, TextIsMeasuredWithTheFixedMetricWithoutABackendFont) {
    // The fixed metric takes 0.6 of the font size per character and 1.2 per line. At size 10,
    // "abcd" is 4 * 6 = 24 wide and 12 high, and three lines are 36 high.
    const FontMetrics& m = FontMetrics::Current();
    EXPECT_EQ(m.Measure("", "", 10), (Vec2{0, 0}));
    EXPECT_EQ(m.Measure("abcd", "", 10), (Vec2{24, 12}));
    EXPECT_EQ(m.Measure("ab\ncdef\nx", "", 10), (Vec2{24, 36})) << "the widest of three lines";
    // The first line counts 12 and the second 12 * 2, which makes 36.
    EXPECT_EQ(m.Measure("ab\ncd", "", 10, 2), (Vec2{12, 36})) << "line spacing stretches the lines after the first";
    // Each accented letter takes two bytes in UTF-8, so the string has five bytes but three
    // characters: 3 * 6 = 18.
    EXPECT_EQ(m.Measure("\xC3\xA9t\xC3\xA9", "", 10).x, 18) << "characters, not bytes";

    struct Wide : FontMetrics {
        float LineWidth(std::string_view line, std::string_view, float size) const override {
            return static_cast<float>(line.size()) * size;
        }
        float LineHeight(std::string_view, float size) const override { return size; }
    };
    // The metric is global and passes into the callee's ownership. The reference m is not used
    // after this point; Current() is asked again.
    FontMetrics::Install(std::make_unique<Wide>());
    EXPECT_EQ(FontMetrics::Current().Measure("abc", "", 10), (Vec2{30, 10}));
    // Installing null brings the fixed metric back, which also keeps this replacement from
    // reaching later tests.
    FontMetrics::Install(nullptr);
    EXPECT_EQ(FontMetrics::Current().Measure("abc", "", 10), (Vec2{18, 12}));
}

TEST_F(DrawListTest, TextMeshListsARunPlacedByItsAnchor) {
    MakeCamera("Main", {0, 0, -10});
    GameObject* o = engine.CreateObject("Score");
    o->transform().SetPosition({1, 1, 0});
    auto* t = o->AddComponent<TextMesh>();
    t->text = "0042";
    t->fontSize = 50; // 4 characters: 120 x 60 font pixels, 1.2 x 0.6 units
    // The object's position is the block's lower-right corner, while the run's origin is its
    // upper-left one: x is 1 - 1.2 = -0.2 and y is 1 + 0.6 = 1.6.
    t->anchor = TextAnchor::LowerRight;
    t->color = {1, 1, 0, 1};
    Frames(1);
    ASSERT_EQ(render.List().Items().size(), 1u);
    const DrawItem& item = render.List().Items()[0];
    ASSERT_EQ(item.kind, DrawKind::Text);
    EXPECT_EQ(item.text.text, "0042");
    EXPECT_NEAR(item.text.size.x, 120, 1e-3f);
    EXPECT_NEAR(item.text.size.y, 60, 1e-3f);
    EXPECT_NEAR(item.text.origin.x, 1 - 1.2f, 1e-5f) << "the block ends at the anchor";
    EXPECT_NEAR(item.text.origin.y, 1 + 0.6f, 1e-5f);
    // One font pixel along the line is 0.01 world units, which turns 120 pixels into 1.2 units.
    EXPECT_NEAR(item.text.xAxis.x, 0.01f, 1e-6f);
    EXPECT_EQ(item.text.color, (Color{1, 1, 0, 1}));
    EXPECT_NEAR(t->bounds().min().x, -0.2f, 1e-5f);
    EXPECT_NEAR(t->bounds().max().y, 1.6f, 1e-5f);
    t->text.clear();
    Frames(1);
    EXPECT_TRUE(render.List().Items().empty()) << "empty text draws nothing";
}

TEST_F(DrawListTest, FilledImageShowsItsFillAmountOfTheWidth) {
    MakeCamera("Main", {0, 0, -10});
    Sprite s;
    s.name = "bar";
    s.textureSize = {100, 100};
    // 100 x 20 pixels make a bar 1 unit wide around the object, from x -0.5 to 0.5. A fill of 0.25
    // therefore ends at -0.5 + 0.25 = -0.25, and u stops at 0.25, so the picture is cut off and
    // not squeezed.
    s.rect = {0, 0, 100, 20};
    Sprites::Add(s);
    GameObject* o = engine.CreateObject("Bar");
    auto* img = o->AddComponent<UIImage>();
    img->sprite = SpriteRef("bar");
    img->type = ImageType::Filled;
    struct Case {
        float fill;
        float right; // world x of the right edge
        float u1;
        bool drawn;
    };
    // An amount above 1 counts as 1. At zero or below nothing is listed, so the edge values in
    // those cases are not compared.
    for (const Case& c : {Case{1, 0.5f, 1, true}, Case{0.25f, -0.25f, 0.25f, true}, Case{7, 0.5f, 1, true},
                          Case{0, 0, 0, false}, Case{-1, 0, 0, false}}) {
        img->fillAmount = c.fill;
        Frames(1);
        ASSERT_EQ(render.List().Items().size(), c.drawn ? 1u : 0u) << "fill " << c.fill;
        // Without an item there is no quad to read, so the loop must move on before indexing the
        // list.
        if (!c.drawn) continue;
        const Quad& q = render.List().Items()[0].quad;
        EXPECT_NEAR(q.corners[1].x, c.right, 1e-5f) << "fill " << c.fill;
        EXPECT_NEAR(q.uv[1].x, c.u1, 1e-5f) << "fill " << c.fill;
        EXPECT_NEAR(q.corners[0].x, -0.5f, 1e-5f) << "filled from the left";
    }
}

TEST_F(DrawListTest, SliderKeepsItsValueInsideTheRange) {
    GameObject* o = engine.CreateObject("Progress");
    auto* fill = o->AddComponent<UIImage>();
    auto* slider = o->AddComponent<UISlider>();
    slider->fillImage = fill;
    slider->SetRange(0, 100);
    struct Case {
        float set;
        float value;
        float normalized;
    };
    // The cases run on one slider, so each starts from the value the last one left. NAN comes
    // after -3 and gives 0, which is both the lower bound and the value already held; a plain
    // comparison clamp would let NAN through.
    for (const Case& c : {Case{50, 50, 0.5f}, Case{150, 100, 1}, Case{-3, 0, 0}, Case{NAN, 0, 0}, Case{100, 100, 1}}) {
        slider->SetValue(c.set);
        EXPECT_EQ(slider->value(), c.value) << "set " << c.set;
        EXPECT_FLOAT_EQ(slider->normalizedValue(), c.normalized) << "set " << c.set;
        EXPECT_FLOAT_EQ(fill->fillAmount, c.normalized) << "the fill follows";
    }
    // The last case left the value at 100, so the new upper bound has to pull it down without
    // another SetValue.
    slider->SetRange(0, 10);
    EXPECT_EQ(slider->value(), 10) << "a narrower range clamps the value it holds";
    slider->wholeNumbers = true;
    slider->SetValue(3.6f);
    // 3.6 is rounded to the nearest whole number; cutting off the fraction would give 3.
    EXPECT_EQ(slider->value(), 4);
    // The normalized value is the distance from the minimum divided by the range's length, which
    // would be 0 / 0 here.
    slider->SetRange(5, 5);
    EXPECT_EQ(slider->normalizedValue(), 0) << "an empty range does not divide by zero";
}

} // namespace
