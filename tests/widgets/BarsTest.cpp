/*
 * Builds small scenes in code, drives the health bars and the HUD's top bar in them, and reads the
 * outcome from label text, material colour, scale and position. The helpers create the child
 * objects first, add the widget last and run a frame, so a test receives a widget that has already
 * started. The top bar tests also count start events in a file-level counter, which serves as a
 * count of layouts.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StyledText.h"
#include "widgets/HealthBar.h"
#include "widgets/HealthTextBar.h"
#include "widgets/TopBar.h"

using namespace platform;
using widgets_testing::WidgetTest;

namespace {

// Compares red, green and blue with a tolerance, because blended colours are computed in floats.
// Alpha is not compared.
void ExpectColor(Color c, Color want, const std::string& what) {
    EXPECT_NEAR(c.r, want.r, 1e-5f) << what;
    EXPECT_NEAR(c.g, want.g, 1e-5f) << what;
    EXPECT_NEAR(c.b, want.b, 1e-5f) << what;
}

class BarTest : public WidgetTest {
protected:
    // A bar with its child "Bar" at x scale 2 and a label.
    template <class T> T* MakeBar(bool withBar = true) {
        GameObject* o = engine.CreateObject("HealthBar");
        if (withBar) {
            GameObject* b = engine.CreateObject("Bar", &o->transform());
            b->AddComponent<SpriteRenderer>();
            // The resting scale of 2 stands for a full bar, so the scale expected for a value
            // differs from the plain fraction: 75% is 1.5, not 0.75.
            b->transform().SetLocalScale({2, 1, 1});
        }
        engine.CreateObject("Label", &o->transform())->AddComponent<StyledText>();
        auto* bar = o->AddComponent<T>();
        Frames(1);
        return bar;
    }
    static std::string Label(const HealthBar& b) { return b.textETM->text; }
    // This and BarScale read through the bar reference, so they are meant for bars built with the
    // "Bar" child.
    static Color BarColor(const HealthBar& b) { return b.bar->material()->GetColor("_Color"); }
    static float BarScale(const HealthBar& b) { return b.bar->transform().localScale().x; }
};

TEST_F(BarTest, TheBarScalesAndBlendsFromGreenThroughYellowToRedHeldAtTheEnds) {
    HealthBar* bar = MakeBar<HealthBar>();
    const Color green{0, 1, 0, 1}, yellow{1, 1, 0, 1}, red{1, 0, 0, 1};
    struct Case {
        int value;
        const char* label;
        float scale;
        Color color;
    };
    // The scale is the percentage of the resting 2. Yellow sits at 50, so 75 lies halfway from
    // yellow to green and 25 halfway from yellow to red.
    const Case cases[] = {
        {75, "75%", 1.5f, Color::Lerp(yellow, green, 0.5f)},
        {50, "50%", 1.0f, yellow},
        {25, "25%", 0.5f, Color::Lerp(yellow, red, 0.5f)},
        {0, "0%", 0.0f, red},
        {150, "150%", 3.0f, green},  // past full: the colour stays green
        {-20, "-20%", 0.0f, red},    // the label shows the value given, the bar none
    };
    for (const auto& c : cases) {
        const std::string what = std::to_string(c.value);
        bar->SetValue(c.value);
        EXPECT_EQ(Label(*bar), c.label) << what;
        EXPECT_NEAR(BarScale(*bar), c.scale, 1e-5f) << what;
        ExpectColor(BarColor(*bar), c.color, what);
    }
    // Depends on -20 being the last case in the table.
    EXPECT_EQ(bar->value, 0) << "a negative value is held at 0";
}

TEST_F(BarTest, PercentRoundsHalvesToEvenAndAFullValueOfZeroLeavesTheBarAlone) {
    HealthBar* bar = MakeBar<HealthBar>();
    // With 200 as the full value, 25 is 12.5% and goes to the even 12, while 35 is 17.5% and goes
    // to 18. Rounding halves up would show 13 for the first.
    bar->SetDefaultValue(200);
    EXPECT_EQ(bar->GetDefaultValue(), 200);
    bar->SetValue(25); // 12.5
    EXPECT_EQ(Label(*bar), "12%");
    bar->SetValue(35); // 17.5
    EXPECT_EQ(Label(*bar), "18%");
    // Kept for comparison: a full value of 0 gives no fraction to scale by, so the next SetValue
    // must leave this scale as it is.
    const float scale = BarScale(*bar);

    bar->SetDefaultValue(0);
    bar->SetValue(30);
    EXPECT_EQ(Label(*bar), "0%") << "no full value: no percentage to show";
    EXPECT_EQ(BarScale(*bar), scale);

    HealthBar* bare = MakeBar<HealthBar>(false);
    bare->SetValue(60);
    EXPECT_EQ(Label(*bare), "60%") << "without a bar the label still follows";
}

TEST_F(BarTest, ATextBarShowsTheNumberItselfOrAnyText) {
    HealthTextBar* bar = MakeBar<HealthTextBar>();
    EXPECT_EQ(Label(*bar), "0");
    bar->SetValue(40);
    EXPECT_EQ(Label(*bar), "40");
    // 40 of 100 on the resting scale of 2.
    EXPECT_NEAR(BarScale(*bar), 0.8f, 1e-5f);
    bar->SetValue(std::string("MAX"));
    EXPECT_EQ(Label(*bar), "MAX");
}

// The subscription below binds a free function at compile time and carries no object, so the count
// has to live at file level.
int started = 0;
void CountStarted(GameObject*) { ++started; }

// The HUD holder at x 1, the bar 2 high with its score box 2 wide, on a GUI camera showing 14 by 10
// world units on a 1400 by 1000 screen.
class TopBarTest : public WidgetTest {
protected:
    TopBarTest() {
        // The counter outlives a single test, so it is reset here before the handler is
        // subscribed.
        started = 0;
        Screen::SetSize(1400, 1000);
        GameEventManager::MonoStarted.Subscribe(MonoStartedEvent::Free<&CountStarted>());
    }
    TopBar* Make(bool withGuiCamera = true) {
        if (withGuiCamera) {
            GameObject* cam = engine.CreateObject("GUICamera");
            cam->transform().SetPosition({0, 0, -10});
            cam->AddComponent<Camera>();
        }
        GameObject* bar = engine.CreateObject("TopBar");
        bar->AddComponent<BoxCollider2D>()->size = {14, 2};
        GameObject* score = engine.CreateObject("ScoreStat", &bar->transform());
        score->AddComponent<BoxCollider2D>()->size = {2, 1};
        engine.CreateObject("ScoreStatText", &score->transform())->AddComponent<StyledText>();
        engine.CreateObject("OptionsButton", &bar->transform());
        engine.CreateObject("DistanceBar", &bar->transform())->transform().SetLocalScale({2, 1, 1});
        // The depth of 3 lets the layout test see that x and y are replaced while z is kept.
        engine.CreateObject("KeypadButtons")->transform().SetPosition({0, 0, 3});
        GameObject* hud = engine.CreateObject("HUD");
        hud->transform().SetPosition({1, 0, 0});
        auto* top = hud->AddComponent<TopBar>();
        Frames(1);
        return top;
    }
    Vec3 Local(const char* path) { return engine.Find("TopBar")->transform().Find(path)->localPosition(); }
    std::string Score(TopBar* t) { return t->scoreTextMesh->text; }
};

TEST_F(TopBarTest, TheBarIsLaidOutAgainstTheViewsEdgesAndAgainAfterAResize) {
    TopBar* top = Make();
    EXPECT_EQ(started, 1);
    EXPECT_NEAR(top->centerTopPosition.y, 5, 1e-4f);
    // The view is 10 units high, so its top edge is at 5, and the bar hangs 0.8 + 3.85 below it,
    // at 0.35.
    EXPECT_NEAR(engine.Find("TopBar")->transform().position().y, 5 - 0.8f - 3.85f, 1e-4f);
    // Half the view's width is 7. Taking off half the score box's width, 1, and the HUD holder's
    // x, 1, leaves 5.
    EXPECT_NEAR(Local("ScoreStat").x, 7 - 1 - 1, 1e-4f) << "its right edge on the screen's";
    EXPECT_EQ(Local("ScoreStat").z, 1);
    EXPECT_NEAR(Local("OptionsButton").x, -7 - 1, 1e-4f);
    EXPECT_NEAR(Local("DistanceBar").x, (-7 - 1) / 2.0f, 1e-4f);
    // The keypad goes to the view's lower right corner.
    EXPECT_EQ(engine.Find("KeypadButtons")->transform().position(), (Vec3{7, -5, 3}));

    // The event comes with each layout, so an unchanged count over five frames shows that the bar
    // was not laid out again.
    Frames(5);
    EXPECT_EQ(started, 1) << "no layout while the screen stays";
    // The view stays 10 units high, so 2000 by 1000 pixels make it 20 wide. Its right edge moves
    // from 7 to 10 and the score box from 5 to 8.
    Screen::SetSize(2000, 1000);
    Frames(1);
    EXPECT_EQ(started, 2);
    EXPECT_NEAR(Local("ScoreStat").x, 10 - 1 - 1, 1e-4f);
    EXPECT_EQ(top->lastScreenWidth, 2000);
}

TEST_F(TopBarTest, TheScoreShowsThreeDigitsAtLeastAndFlashesGreenForThreeQuarters) {
    TopBar* top = Make();
    EXPECT_EQ(Score(top), "000");
    // Three digits are a minimum width: 5 is padded to 005, while 12345 is shown whole.
    for (auto [score, text] : {std::pair{5, "005"}, {12345, "12345"}, {42, "042"}}) {
        top->SetScore(score);
        EXPECT_EQ(Score(top), text);
    }
    StyledText* text = top->scoreTextMesh.Get();
    EXPECT_EQ(text->material()->GetColor("_Color"), (Color{0, 1, 0, 1}));
    // At 0.2 s the pop is still enlarging the text. A further second takes it past the end of the
    // flash, where colour and scale must be back at rest.
    Seconds(0.2f);
    EXPECT_GT(text->transform().localScale().x, 1.0f);
    Seconds(1.0f);
    EXPECT_EQ(text->material()->GetColor("_Color"), (Color{1, 1, 1, 1}));
    EXPECT_EQ(text->transform().localScale(), (Vec3{1, 1, 1}));
}

TEST_F(TopBarTest, WithoutTheGuiCameraTheBarStillReportsAndScores) {
    LogCapture log;
    TopBar* top = Make(false);
    EXPECT_TRUE(log.Contains("no \"GUICamera\"")) << log.Joined();
    EXPECT_EQ(started, 1) << "the game's start does not wait for ever";
    top->SetScore(7);
    EXPECT_EQ(Score(top), "007");
    // The first call comes before a time text has been given and must pass without one. The second
    // writes 125.5 s as 2 minutes and 5 seconds, dropping the half.
    top->SetTime(125.5f);
    StyledText* time = engine.CreateObject("Time")->AddComponent<StyledText>();
    top->timeTextMesh = time;
    top->SetTime(125.5f);
    EXPECT_EQ(time->text, "02:05");
}

TEST_F(TopBarTest, ABarWithoutItsScoreStatPopsTheScoreTextTheSceneGives) {
    GameObject* cam = engine.CreateObject("GUICamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    engine.CreateObject("TopBar");
    auto* given = engine.CreateObject("Score")->AddComponent<StyledText>();
    auto* top = engine.CreateObject("HUD")->AddComponent<TopBar>();
    // Assigned before the first frame, so the widget already has this text when it starts and
    // writes 000 to it.
    top->scoreTextMesh = given;
    Frames(1);
    EXPECT_EQ(given->text, "000");
    // Reaches SetScore by its message name with a wrapped argument, instead of through a direct
    // call.
    top->gameObject().SendMessage("SetScore", MessageArg(250));
    EXPECT_EQ(given->text, "250");
    EXPECT_EQ(given->material()->GetColor("_Color"), (Color{0, 1, 0, 1}));
}

TEST_F(TopBarTest, AResizeInTheMiddleOfAPopKeepsTheScoresRestingSize) {
    TopBar* top = Make();
    top->SetScore(10);
    Seconds(0.2f);
    StyledText* text = top->scoreTextMesh.Get();
    // Makes sure the resize below really falls inside the pop. A layout that took the enlarged
    // scale of that moment for the resting one would leave the text too big for good.
    ASSERT_GT(text->transform().localScale().x, 1.0f);
    Screen::SetSize(1000, 1000);
    Frames(1);
    Seconds(1.0f);
    EXPECT_EQ(text->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(top->scoreTextMeshOriginalScale, (Vec3{1, 1, 1}));
}

} // namespace
