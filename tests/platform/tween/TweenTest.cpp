/*
 * Checks tweens by running an engine for an exact number of fixed 0.02 s frames and then reading
 * the transform, the captured values or the messages that a listener component wrote down. A Tween
 * call only queues the work; the TweenSystem added to the engine moves it forward as frames run,
 * so the expected numbers follow from frames times 0.02 set against the tween's time and delay.
 * The TweenTest fixture supplies the engine, one object and its listener, and the parameterised
 * easing fixture builds on it. Most end values are compared exactly, because a tween must land on
 * its target, while values on the way get a tolerance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenSystem.h"

using namespace platform;

namespace {

// Writes down the messages a tween sends it.
class TweenListener : public Component {
    NR_COMPONENT(TweenListener, Component)
public:
    // Keeps the messages in order of arrival, so a test can check that the last update came before
    // completion as well as how often each came.
    std::vector<std::string> calls;
    // Float and vector updates share this list; a Vec3 is kept as its y alone, so a vector tween
    // under test has to change y to be seen.
    std::vector<float> values;
    void OnValue(float v) {
        values.push_back(v);
        calls.push_back("update");
    }
    void OnVector(Vec3 v) {
        values.push_back(v.y);
        calls.push_back("vector");
    }
    void OnDone() { calls.push_back("done"); }
    int Count(const std::string& what) const { return static_cast<int>(std::count(calls.begin(), calls.end(), what)); }
};

// Binds the strings that tweens use: .onComplete = "OnDone" finds its method through the name
// given here, so the two spellings must agree.
void TweenListener::Reflect(TypeBuilder<TweenListener>& b) {
    b.Message<&TweenListener::OnValue>("OnValue");
    b.Message<&TweenListener::OnVector>("OnVector");
    b.Message<&TweenListener::OnDone>("OnDone");
}

// Runs a hook in its Update, to start tweens from inside a frame.
class UpdateHook : public Component {
    NR_COMPONENT(UpdateHook, Component)
public:
    std::function<void()> onUpdate;
    void Update() override {
        // The exchange empties the hook before calling it, so a function runs in one frame only,
        // and one set from inside the call is kept for the next Update.
        if (onUpdate) std::exchange(onUpdate, nullptr)();
    }
};
void UpdateHook::Reflect(TypeBuilder<UpdateHook>&) {}

class TweenTest : public ::testing::Test {
protected:
    // With this step 0.2 s is 10 frames and 1 s is 50, which is where the frame counts in the
    // tests come from.
    static constexpr float kFrame = 0.02f;
    // The system has to be in the engine before a test's first tween. The object and listener are
    // made through the engine, so the fixture keeps plain pointers and deletes nothing.
    TweenTest() {
        engine.Add<TweenSystem>();
        obj = engine.CreateObject("Tweened");
        listener = obj->AddComponent<TweenListener>();
    }
    ~TweenTest() override {}
    void Frames(int n) { engine.Run(n, kFrame); }
    float X() const { return obj->transform().position().x; }

    Engine engine;
    GameObject* obj = nullptr;
    TweenListener* listener = nullptr;
};

// --- easings --------------------------------------------------------------------------------

struct EaseCase {
    const char* name;
    float mid; // value half way through
};

// Half-way values of the closed forms, worked out by hand.
const EaseCase kEaseCases[] = {
    {"linear", 0.5f},
    {"easeInQuad", 0.25f},          {"easeOutQuad", 0.75f},          {"easeInOutQuad", 0.5f},
    {"easeInCubic", 0.125f},        {"easeOutCubic", 0.875f},
    {"easeInQuart", 0.0625f},       {"easeOutQuart", 0.9375f},
    {"easeInQuint", 0.03125f},      {"easeOutQuint", 0.96875f},
    {"easeInSine", 0.2928932f},     {"easeOutSine", 0.7071068f},     {"easeInOutSine", 0.5f},
    {"easeInExpo", 0.03125f},       {"easeOutExpo", 0.96875f},       {"easeInOutExpo", 0.5f},
    {"easeInCirc", 0.1339746f},     {"easeOutCirc", 0.8660254f},
    {"easeInBounce", 0.234375f},    {"easeOutBounce", 0.765625f},    {"easeInOutBounce", 0.5f},
    {"easeInBack", -0.0876975f},    {"easeOutBack", 1.0876975f},     {"easeInOutBack", 0.5f},
    {"easeInElastic", -0.015625f},  {"easeOutElastic", 1.015625f},   {"easeInOutElastic", 0.5f},
};

class EaseTableTest : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

// Samples the 1 s tween at frame 25 for the curve's half-way value, at frame 49 (0.98 s) to see
// that it has not completed early, and at frame 50 for the end. The end must equal 1 exactly, even
// for a curve such as easeOutBack that passes above 1 on the way. The five extra frames would
// expose a second completion.
TEST_P(EaseTableTest, ValueRunsTheNamedCurveAndEndsOnTheExactEndValue) {
    const EaseCase c = GetParam();
    float seen = -100;
    Tween::ValueTo(*obj, 0.0f, 1.0f, {.time = 1, .ease = c.name, .onComplete = "OnDone"}, [&](float v) { seen = v; });
    Frames(25);
    EXPECT_NEAR(seen, c.mid, 1e-4f) << c.name;
    Frames(24);
    EXPECT_EQ(listener->Count("done"), 0) << c.name << ": not done before its time";
    Frames(1);
    EXPECT_EQ(seen, 1.0f) << c.name;
    EXPECT_EQ(listener->Count("done"), 1);
    Frames(5);
    EXPECT_EQ(listener->Count("done"), 1) << "completion comes once";
}

// The curve's name becomes the suffix of the test's name, so names in the table must be unique and
// free of spaces and punctuation, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Names, EaseTableTest, ::testing::ValuesIn(kEaseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Easing, EveryCurveLeavesZeroAndReachesOneWithoutAJump) {
    // Goes through the enum by number up to InOutElastic, so a curve with a higher value would not
    // be covered.
    for (int i = 0; i <= static_cast<int>(Ease::InOutElastic); ++i) {
        const Ease e = static_cast<Ease>(i);
        // The tolerance has to allow for the steep end of the circular curves: easeOutCirc at
        // 0.0001 is already sqrt(1 - 0.9999^2), about 0.014, which is not a jump but is far more
        // than the input.
        EXPECT_NEAR(Easing::Evaluate(e, 1e-4f), 0.0f, 0.02f) << Easing::Name(e);
        EXPECT_NEAR(Easing::Evaluate(e, 1 - 1e-4f), 1.0f, 0.02f) << Easing::Name(e);
        Ease back;
        // Must be an ASSERT: back has no initial value and would be read unset if the lookup
        // failed.
        ASSERT_TRUE(Easing::FromName(Easing::Name(e), back));
        EXPECT_EQ(back, e) << "every curve has its own name";
    }
    EXPECT_NEAR(Easing::Evaluate(Ease::Spring, 0.25f), 1.2f, 0.05f) << "a spring overshoots";
}

TEST(Easing, NamesMatchWithoutCaseAndAnUnknownNameFallsBackToTheDefaultWithAWarning) {
    EXPECT_EQ(Easing("EASEOUTBACK").value(), Ease::OutBack);
    LogCapture log;
    EXPECT_EQ(Easing("easeOutWobble").value(), Easing::kDefault);
    EXPECT_TRUE(log.Contains("easeOutWobble"));
    EXPECT_EQ(Easing().value(), Ease::OutExpo);
}

// --- timing -------------------------------------------------------------------------------

TEST_F(TweenTest, StartValuesAreTakenWhenTheDelayEnds) {
    // The delay takes frames 1 to 10 and the move frames 11 to 20.
    Tween::MoveTo(*obj, {10, 0, 0}, {.time = 0.2f, .delay = 0.2f, .ease = Ease::Linear});
    Frames(5);
    EXPECT_EQ(X(), 0.0f) << "nothing moves during the delay";
    // Moved at frame 5, while the delay still runs. The start value is read at frame 10 as 4, so
    // frame 15 gives 4 + (10 - 4) * 0.5 = 7; a start taken at the call would give 5.
    obj->transform().SetPosition({4, 0, 0});
    Frames(5);
    EXPECT_NEAR(X(), 4.0f, 1e-5f);
    Frames(5);
    EXPECT_NEAR(X(), 7.0f, 1e-4f) << "half way from where it was when the delay ended";
    Frames(5);
    EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, LoopRestartsAndPingPongTurnsBackWithCompletionAtEachCycleEnd) {
    std::vector<float> loop, ping;
    Tween::ValueTo(*obj, 0.0f, 1.0f, {.time = 0.2f, .ease = Ease::Linear, .loop = LoopType::Loop},
                   [&](float v) { loop.push_back(v); });
    // Neither tween names an onUpdate method, and the two run side by side on one object without
    // replacing each other, as the count of 2 at the end confirms.
    Tween::ValueTo(*obj, 0.0f, 1.0f,
                   {.time = 0.2f, .ease = Ease::Linear, .loop = LoopType::PingPong, .onComplete = "OnDone"},
                   [&](float v) { ping.push_back(v); });
    Frames(40);
    ASSERT_EQ(loop.size(), 40u);
    // Indexes are one less than the frame number, since the setter runs once a frame. A cycle is
    // 10 frames: at frame 10 the loop has already wrapped to 0 while the ping-pong stands at 1,
    // and at frame 20 the ping-pong is back at 0.
    const int at[] = {4, 9, 14, 19, 24, 39}; // after 5, 10, 15, 20, 25 and 40 frames
    const float loopWant[] = {0.5f, 0.0f, 0.5f, 0.0f, 0.5f, 0.0f};
    const float pingWant[] = {0.5f, 1.0f, 0.5f, 0.0f, 0.5f, 0.0f};
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(loop[at[k]], loopWant[k], 1e-4f) << "frame " << at[k] + 1;
        EXPECT_NEAR(ping[at[k]], pingWant[k], 1e-4f) << "frame " << at[k] + 1;
    }
    // 40 frames are four cycles of 10, so the way out and the way back of a ping-pong count as
    // separate completions.
    EXPECT_EQ(listener->Count("done"), 4) << "one completion per cycle";
    EXPECT_EQ(TweenSystem::Current().Count(), 2u) << "loops never end by themselves";
}

TEST_F(TweenTest, GameTimeTweensStandStillAtTimeScaleZeroAndRealTimeOnesGoOn) {
    float game = -1, real = -1;
    Tween::ValueTo(*obj, 0.0f, 1.0f, {.time = 1, .ease = Ease::Linear}, [&](float v) { game = v; });
    Tween::ValueTo(*obj, 0.0f, 1.0f, {.time = 1, .ease = Ease::Linear, .ignoreTimeScale = true},
                   [&](float v) { real = v; });
    Time::SetTimeScale(0);
    Frames(25);
    // The variable began at -1, so 0 shows that the frozen tween has started and delivered its
    // start value, yet made no progress.
    EXPECT_EQ(game, 0.0f);
    EXPECT_NEAR(real, 0.5f, 1e-4f);
    Time::SetTimeScale(1);
    // The first 25 frames counted for the real-time tween alone. These 25 bring it to 50 and its
    // end, and the game-time one to 25 and half way.
    Frames(25);
    EXPECT_NEAR(game, 0.5f, 1e-4f);
    EXPECT_EQ(real, 1.0f);
}

TEST_F(TweenTest, ZeroLengthCompletesInTheFrameAfterItsCallEvenFromInsideAFrame) {
    auto* hook = obj->AddComponent<UpdateHook>();
    // Made during the engine's own frame, the hard case: a tween with no length could otherwise
    // finish in the same frame, before the code that made it has carried on.
    hook->onUpdate = [&] { Tween::ScaleTo(*obj, {2, 2, 2}, {.time = 0, .onComplete = "OnDone"}); };
    Frames(1);
    EXPECT_EQ(obj->transform().localScale(), Vec3::One()) << "not in the frame that made it";
    EXPECT_EQ(listener->Count("done"), 0);
    Frames(1);
    EXPECT_EQ(obj->transform().localScale(), (Vec3{2, 2, 2}));
    EXPECT_EQ(listener->Count("done"), 1);
}

// --- callbacks ----------------------------------------------------------------------------

TEST_F(TweenTest, EachUpdateSendsTheValueAndTheLastOneTheEndValueBeforeCompletion) {
    std::vector<std::string> order;
    // Runs for 10 frames; the test runs 12, so the two spare frames would add values if updates
    // went on after the end. The function records the newest message when it is called, which
    // proves that it comes after the OnDone message.
    Tween::ValueTo(*obj, 10.0f, 20.0f,
                   {.time = 0.2f, .onUpdate = "OnValue", .onComplete = "OnDone",
                    .onCompleteFn = [&] { order.push_back("fn after " + listener->calls.back()); }});
    LogCapture log;
    Frames(12);
    ASSERT_EQ(listener->values.size(), 10u) << "one update a frame";
    EXPECT_EQ(listener->values.back(), 20.0f);
    EXPECT_EQ(listener->calls.back(), "done");
    EXPECT_EQ(listener->calls[listener->calls.size() - 2], "update");
    EXPECT_EQ(order, (std::vector<std::string>{"fn after done"}));
    for (size_t i = 1; i < listener->values.size(); ++i) EXPECT_GT(listener->values[i], listener->values[i - 1]);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(TweenTest, CallbacksGoToTheNamedTargetAndNeedNoReceiver) {
    GameObject* other = engine.CreateObject("Other");
    auto* otherListener = other->AddComponent<TweenListener>();
    // 0.04 s is two frames, hence two updates and one completion on the other object. The tweened
    // object has a listener with the same methods, so a message sent to the wrong place would be
    // counted there.
    Tween::ValueTo(*obj, 0.0f, 1.0f, {.time = 0.04f, .onUpdate = "OnValue", .onComplete = "OnDone",
                                      .callbackTarget = other});
    Tween::ValueTo(*obj, Vec3{0, 0, 0}, Vec3{0, 4, 0},
                   {.time = 0.04f, .ease = Ease::Linear, .onUpdate = "OnVector", .callbackTarget = other});
    // Names a method that no component here registers; this must pass without a log line.
    Tween::MoveTo(*obj, {1, 0, 0}, {.time = 0.04f, .onComplete = "NoSuchMethod"});
    GameObject* gone = engine.CreateObject("Gone");
    Tween::ScaleTo(*obj, {2, 2, 2}, {.time = 0.04f, .onComplete = "OnDone", .callbackTarget = gone});
    // Destroyed before the first frame, with the tween still pending. Its OnDone must be dropped
    // rather than fall back to the tweened object, whose listener would accept it.
    engine.Destroy(gone);
    LogCapture log;
    Frames(2);
    EXPECT_EQ(listener->calls.size(), 0u) << "not even when the named receiver has gone";
    EXPECT_EQ(otherListener->Count("done"), 1);
    EXPECT_EQ(otherListener->Count("update"), 2);
    EXPECT_EQ(otherListener->Count("vector"), 2);
    // The float tween ends on 1 and the vector tween on y = 4. The last entry is 4 because the
    // vector tween, made second, is also updated second.
    EXPECT_EQ(otherListener->values.back(), 4.0f);
    EXPECT_EQ(log.Lines().size(), 0u) << "a missing receiver is not an error: " << log.Joined();
}

TEST_F(TweenTest, ColourRunsFromWhatTheGetterReadsAtTheStart) {
    Color c{1, 0, 0, 1};
    Tween::ColorTo(*obj, Color{0, 0, 1, 0}, [&] { return c; }, [&](Color v) { c = v; },
                   {.time = 0.4f, .delay = 0.1f, .ease = Ease::Linear});
    Frames(2);
    // Changed at frame 2, inside the five-frame delay, so the getter should read green when the
    // tween starts. Half way from green to blue gives g and b 0.5 with no red; a start read at the
    // call would leave r at 0.5.
    c = {0, 1, 0, 1};
    Frames(3 + 10);
    EXPECT_NEAR(c.g, 0.5f, 1e-4f);
    EXPECT_NEAR(c.b, 0.5f, 1e-4f);
    EXPECT_EQ(c.r, 0.0f);
    Frames(10);
    EXPECT_EQ(c, (Color{0, 0, 1, 0}));
}

// --- replacement, stopping and lifetime -----------------------------------------------------

TEST_F(TweenTest, ANewTweenOfTheSameKindReplacesTheRunningOneWhenItStarts) {
    TweenId first = Tween::MoveTo(*obj, {10, 0, 0}, {.time = 1, .ease = Ease::Linear, .onComplete = "OnDone"});
    TweenId scale = Tween::ScaleTo(*obj, {3, 3, 3}, {.time = 1});
    Frames(10);
    const float x = X();
    // x is about 2 by now (10 units a second for 0.2 s). The new move aims at that same x, so a
    // first move that went on pushing towards 10 would spoil the final position.
    TweenId second = Tween::MoveTo(*obj, {x, 5, 0}, {.time = 0.2f, .ease = Ease::Linear});
    EXPECT_TRUE(Tween::IsRunning(first)) << "replaced only when the new one starts";
    Frames(1);
    EXPECT_FALSE(Tween::IsRunning(first));
    EXPECT_TRUE(Tween::IsRunning(second));
    EXPECT_TRUE(Tween::IsRunning(scale)) << "another kind is left alone";
    Frames(20);
    EXPECT_EQ(obj->transform().position(), (Vec3{x, 5, 0}));
    EXPECT_EQ(listener->Count("done"), 0) << "a replaced tween never completes";
}

TEST_F(TweenTest, ADelayedFollowUpLetsTheFirstFinishThenStartsFromItsEnd) {
    // A flick: shoot past, then settle back.
    Tween::MoveTo(*obj, {2, 0, 0}, {.time = 0.1f, .ease = Ease::Linear, .onComplete = "OnDone"});
    // Its delay equals the first move's time, so one tween ends and the other starts in the same
    // frame, 5. The first has to reach 2 and complete before the replacement rule can remove it;
    // the second then passes 1.5 half way from 2 to 1.
    Tween::MoveTo(*obj, {1, 0, 0}, {.time = 0.2f, .delay = 0.1f, .ease = Ease::Linear});
    Frames(5);
    EXPECT_EQ(X(), 2.0f);
    EXPECT_EQ(listener->Count("done"), 1);
    Frames(5);
    EXPECT_NEAR(X(), 1.5f, 1e-4f);
    Frames(5);
    EXPECT_EQ(X(), 1.0f);
}

TEST_F(TweenTest, ValueTweensReplaceOnlyThoseFeedingTheSameMethod) {
    TweenId a = Tween::ValueTo(*obj, 0.0f, 1.0f, {.onUpdate = "OnValue"});
    // No component has a method called Other, but the tween still runs; the name serves here to
    // tell the value tweens of one object apart.
    TweenId b = Tween::ValueTo(*obj, 0.0f, 1.0f, {.onUpdate = "Other"});
    Frames(2);
    TweenId c = Tween::ValueTo(*obj, 5.0f, 6.0f, {.onUpdate = "OnValue"});
    Frames(1);
    EXPECT_FALSE(Tween::IsRunning(a));
    EXPECT_TRUE(Tween::IsRunning(b));
    EXPECT_TRUE(Tween::IsRunning(c));
}

TEST_F(TweenTest, StopEndsTweensOfAnObjectByKindOrAllWithoutCompletion) {
    GameObject* other = engine.CreateObject("Other");
    Tween::MoveTo(*obj, {1, 0, 0}, {.onComplete = "OnDone"});
    Tween::ScaleTo(*obj, {2, 2, 2}, {.onComplete = "OnDone"});
    // Same kind on another object, as a control: it must survive both stops. With no time given it
    // uses the default length, which has to end within the 63 frames (1.26 s) run here.
    Tween::MoveTo(*other, {1, 0, 0});
    EXPECT_TRUE(Tween::IsRunning(*obj, TweenKind::Move)) << "running from the call on";
    // Stopped before any frame has run, so the object must still be at x = 0 at the end.
    Tween::Stop(*obj, TweenKind::Move);
    EXPECT_FALSE(Tween::IsRunning(*obj, TweenKind::Move));
    EXPECT_TRUE(Tween::IsRunning(*obj));
    Frames(3);
    const Vec3 scale = obj->transform().localScale();
    Tween::Stop(*obj);
    EXPECT_FALSE(Tween::IsRunning(*obj));
    Frames(60);
    EXPECT_EQ(obj->transform().position().x, 0.0f);
    EXPECT_EQ(obj->transform().localScale(), scale) << "a stopped tween stays where it was";
    EXPECT_EQ(listener->Count("done"), 0);
    EXPECT_EQ(other->transform().position().x, 1.0f);
}

TEST_F(TweenTest, TweensOfADestroyedObjectAreDroppedAndThoseOfAnInactiveOneWait) {
    GameObject* watcher = engine.CreateObject("Watcher");
    auto* w = watcher->AddComponent<TweenListener>();
    GameObject* doomed = engine.CreateObject("Doomed");
    // The callbacks go to an object that stays alive, so a missing "done" proves that the tween
    // was dropped, not that its receiver had gone.
    Tween::MoveTo(*doomed, {1, 0, 0}, {.time = 0.2f, .onComplete = "OnDone", .callbackTarget = watcher});
    Tween::MoveTo(*obj, {1, 0, 0}, {.time = 0.2f, .ease = Ease::Linear});
    Frames(2);
    engine.Destroy(doomed);
    obj->SetActive(false);
    const float x = X();
    Frames(20);
    // The one left belongs to the inactive object: a sleeping tween keeps its place in the system.
    EXPECT_EQ(TweenSystem::Current().Count(), 1u);
    EXPECT_EQ(w->Count("done"), 0);
    EXPECT_EQ(X(), x) << "asleep while inactive";
    obj->SetActive(true);
    // Two frames ran before the sleep, so eight more complete the ten; the 20 frames in between
    // must not count.
    Frames(8);
    EXPECT_EQ(X(), 1.0f);
}

TEST(TweenEngineChange, TweensOfAnEarlierEngineNeverReachTheObjectsOfTheNextOne) {
    {
        Engine first;
        first.Add<TweenSystem>();
        GameObject* o = first.CreateObject("A");
        Tween::MoveTo(*o, {5, 0, 0}, {.time = 1});
        first.Run(2, 0.02f);
    }
    Engine second;
    GameObject* o = second.CreateObject("B"); // very likely the same slot as "A"
    second.Add<TweenSystem>();
    // 60 frames are 1.2 s, longer than the old tween's 1 s, so one that had survived the first
    // engine would have moved this object by now.
    second.Run(60, 0.02f);
    EXPECT_EQ(o->transform().position().x, 0.0f);
    EXPECT_EQ(TweenSystem::Current().Count(), 0u);
}

// --- the transform kinds --------------------------------------------------------------------

TEST_F(TweenTest, MovesDriveOnlyTheirAxesInWorldOrLocalSpace) {
    GameObject* parent = engine.CreateObject("Parent");
    parent->transform().SetPosition({5, 0, 0});
    obj->transform().SetParent(&parent->transform(), false);
    // The object starts at world x 5 through its parent, so reaching world 0 means local x -5. The
    // 9s are decoys on axes the tween must not touch.
    Tween::MoveTo(*obj, {0, 9, 9}, {.time = 0.2f, .axes = Axes::X}); // world x to 0
    Frames(5);
    // Passes the current x back unchanged so that only y differs. The y of 3 has to survive the
    // remaining five frames.
    obj->transform().SetLocalPosition({obj->transform().localPosition().x, 3, 0}); // someone else moves y
    Frames(5);
    EXPECT_EQ(obj->transform().position(), (Vec3{0, 3, 0}));
    EXPECT_EQ(obj->transform().localPosition().x, -5.0f);

    // Local x 1 under a parent at 5 is world x 6.
    Tween::MoveTo(*obj, {1, 1, 0}, {.time = 0.1f, .local = true});
    Frames(5);
    EXPECT_EQ(obj->transform().position(), (Vec3{6, 1, 0}));
    Tween::MoveBy(*obj, {0, 2, 0}, {.time = 0.1f});
    // Scaling multiplies: from (1, 1, 1) this gives (2, 3, 1), where adding would give (3, 4, 2).
    // It runs beside the move because the two are of different kinds.
    Tween::ScaleBy(*obj, {2, 3, 1}, {.time = 0.1f});
    Frames(5);
    EXPECT_EQ(obj->transform().position(), (Vec3{6, 3, 0}));
    EXPECT_EQ(obj->transform().localScale(), (Vec3{2, 3, 1}));
}

TEST_F(TweenTest, RotationTakesTheShortWayRoundAndEndsOnTheTarget) {
    obj->transform().SetEulerAngles({0, 0, 350});
    Tween::RotateTo(*obj, {0, 0, 10}, {.time = 0.2f, .ease = Ease::Linear});
    Frames(5);
    const float z = obj->transform().eulerAngles().z;
    // Half of the 20 degree way from 350 to 10 is 360, which may read as just above 0 or just
    // below 360. The long way round would be at 180 here.
    EXPECT_TRUE(z < 0.01f || z > 359.99f) << z;
    Frames(5);
    EXPECT_NEAR(obj->transform().eulerAngles().z, 10.0f, 1e-3f);
}

TEST_F(TweenTest, PunchAndShakeSwingAboutTheStartAndReturnToItExactly) {
    obj->transform().SetPosition({1, 2, 0});
    obj->transform().SetLocalScale({2, 2, 1});
    // The punch is added to the scale of 2, not multiplied with it, so the peak stays near 0.3; a
    // factor would allow up to 0.6.
    Tween::PunchScale(*obj, {0.3f, 0.3f, 0.3f}, {.time = 0.6f});
    Tween::ShakePosition(*obj, {0.5f, 0.5f, 0}, {.time = 0.6f});
    float maxScale = 0, maxOffset = 0;
    // Stops one frame short of the 30 that 0.6 s takes, so the largest swing is measured before
    // the last frame puts the start values back.
    for (int i = 0; i < 29; ++i) {
        Frames(1);
        maxScale = std::max(maxScale, obj->transform().localScale().x - 2);
        const Vec3 p = obj->transform().position();
        maxOffset = std::max({maxOffset, std::fabs(p.x - 1), std::fabs(p.y - 2)});
        EXPECT_EQ(p.z, 0.0f);
    }
    EXPECT_GT(maxScale, 0.2f);
    EXPECT_LE(maxScale, 0.35f);
    EXPECT_GT(maxOffset, 0.1f);
    EXPECT_LE(maxOffset, 0.5f);
    Frames(1);
    EXPECT_EQ(obj->transform().localScale(), (Vec3{2, 2, 1}));
    EXPECT_EQ(obj->transform().position(), (Vec3{1, 2, 0}));
}

} // namespace
