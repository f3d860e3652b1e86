/*
 * Checks keyframe animation from the bottom up: clips parsed from JSON and applied to objects, the
 * Animation component that plays clips by name, loading from an asset folder, and the Animator
 * state machine. Clips reach the components through the AnimationClips registry, so a test adds or
 * writes a clip before something refers to it by name. Time moves in frames of 0.02 s, and results
 * are read back from transforms, sprite colours and captured log lines. The fixtures build on one
 * another, each test getting its own engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Str.h"
#include "platform/Time.h"
#include "platform/anim/AnimComponents.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClips.h"
#include "platform/anim/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

using namespace platform;

namespace {

// Base fixture that owns the engine. Objects and components made through it are held as raw
// pointers by the tests, so they must not be used after the engine is gone.
class AnimTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    void Frames(int n) { engine.Run(n, kFrame); }
    // Parses a clip and registers it under its name, which lets later code find it by that name
    // without a file. The returned pointer is for tests that apply the clip directly.
    std::shared_ptr<const AnimationClip> Clip(const std::string& name, const std::string& json) {
        auto c = AnimationClip::Parse(json, name, name + ".json");
        EXPECT_NE(c, nullptr) << name;
        AnimationClips::Add(c);
        return c;
    }
    Engine engine;
};

struct WrapCase {
    WrapMode mode;
    float time, length, expected;
};

// Once, Default and ClampForever clamp into 0..length. Loop wraps in both directions, so -0.5 in a
// clip of 2 becomes 1.5 and exactly 4 becomes 0. PingPong runs back on odd passes: 2.5 is 0.5 past
// the end, giving 2 - 0.5 = 1.5, and 4.5 is 0.5 into the next forward pass. A zero length or a NaN
// time gives 0 instead of passing NaN on to the pose.
TEST(AnimationClipTest, WrapModesMapTimeIntoTheClip) {
    const WrapCase cases[] = {
        {WrapMode::Once, -1, 2, 0},        {WrapMode::Once, 0.5f, 2, 0.5f},     {WrapMode::Once, 3, 2, 2},
        {WrapMode::Default, 3, 2, 2},      {WrapMode::ClampForever, 50, 2, 2},  {WrapMode::Loop, 2.5f, 2, 0.5f},
        {WrapMode::Loop, 4, 2, 0},         {WrapMode::Loop, -0.5f, 2, 1.5f},    {WrapMode::PingPong, 1, 2, 1},
        {WrapMode::PingPong, 2.5f, 2, 1.5f}, {WrapMode::PingPong, 3, 2, 1},     {WrapMode::PingPong, 4.5f, 2, 0.5f},
        {WrapMode::Loop, 1, 0, 0},         {WrapMode::PingPong, NAN, 2, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(AnimationClip::WrapTime(c.mode, c.time, c.length), c.expected, 1e-5f)
            << "mode " << static_cast<int>(c.mode) << " at " << c.time;
}

TEST(AnimationClipsOfEachEngine, AFreshEngineStartsEmptyAndARefLooksAgainInIt) {
    auto clip = [](float length) {
        return AnimationClip::Parse(Str(R"({"length": )", length, R"(, "tracks": []})"), "spin", "spin.json");
    };
    // Declared outside both engines' scopes on purpose: the ref has already resolved to the first
    // engine's clip when that engine is destroyed, so a result kept from then would show up as
    // length 1 below.
    const AnimationClipRef ref(std::string("spin"));
    {
        Engine first;
        AnimationClips::Add(clip(1));
        ASSERT_FLOAT_EQ(ref.length(), 1);
    }
    Engine second;
    AnimationClips::Add(clip(2));
    EXPECT_FLOAT_EQ(ref.length(), 2) << "this engine's clip, not the last one's";
}

// The scale.x keys are listed last-first, so the expected values hold only if keys are put in time
// order. At t=0.5 that track is a quarter of the way from 1 to 0, giving 0.75. Times before the
// first key or after the last take that key's value, as the cases at -1 and 3 show.
TEST_F(AnimTest, PositionAndColourTracksInterpolateBetweenKeys) {
    auto clip = Clip("pulse", R"({"tracks": [
        {"property": "position", "keys": [[0, [0, 0, 0]], [1, [2, 4, 0]], [2, [2, 0, 0]]]},
        {"property": "scale.x", "keys": [[2, 0], [0, 1]]},
        {"path": "Base", "property": "color", "keys": [[0, [1, 1, 1, 1]], {"time": 2, "value": "#00000000"}]},
        {"path": "Base", "property": "alpha", "keys": [[1, 0.5]]}]})");
    EXPECT_EQ(clip->length, 2) << "the last key's time";
    GameObject* root = engine.CreateObject("Bar");
    GameObject* base = engine.CreateObject("Base", &root->transform());
    auto* sr = base->AddComponent<SpriteRenderer>();
    // The y scale of 7 differs from the default so that an x-only track overwriting the whole
    // vector would be noticed.
    root->transform().SetLocalScale({1, 7, 1});
    struct Case {
        float t;
        Vec3 pos;
        float scaleX;
        float red, alpha;
    };
    for (const Case& c : {Case{-1, {0, 0, 0}, 1, 1, 0.5f}, Case{0.5f, {1, 2, 0}, 0.75f, 0.75f, 0.5f},
                          Case{1, {2, 4, 0}, 0.5f, 0.5f, 0.5f}, Case{1.5f, {2, 2, 0}, 0.25f, 0.25f, 0.5f},
                          Case{3, {2, 0, 0}, 0, 0, 0.5f}}) {
        clip->Apply(*root, c.t);
        Vec3 p = root->transform().localPosition();
        EXPECT_NEAR(p.x, c.pos.x, 1e-5f) << "t=" << c.t;
        EXPECT_NEAR(p.y, c.pos.y, 1e-5f) << "t=" << c.t;
        EXPECT_NEAR(root->transform().localScale().x, c.scaleX, 1e-5f) << "t=" << c.t;
        EXPECT_EQ(root->transform().localScale().y, 7) << "an axis track leaves the others";
        EXPECT_NEAR(sr->color.r, c.red, 1e-5f) << "t=" << c.t;
        EXPECT_NEAR(sr->color.a, c.alpha, 1e-5f) << "alpha overrides the colour's alpha, t=" << c.t;
    }
}

TEST_F(AnimTest, ActiveAndSpriteTracksStepAndMissingChildrenAreLoggedOnce) {
    Sprite a, b;
    a.name = "frame_a";
    b.name = "frame_b";
    Sprites::Add(a);
    Sprites::Add(b);
    auto clip = Clip("blink", R"({"length": 1, "tracks": [
        {"path": "Light", "property": "active", "keys": [[0, true], [0.5, false]]},
        {"property": "sprite", "keys": [[0, "frame_a"], [0.5, "frame_b"]]},
        {"path": "Nope", "property": "rotation", "keys": [[0, 0], [1, 90]]}]})");
    GameObject* root = engine.CreateObject("Lamp");
    GameObject* light = engine.CreateObject("Light", &root->transform());
    auto* sr = root->AddComponent<SpriteRenderer>();
    // Passed to both Apply calls, so the second knows that the missing child was already reported.
    // A fresh vector for each call would lose that memory.
    std::vector<bool> warned;
    LogCapture log;
    clip->Apply(*root, 0.49f, &warned);
    EXPECT_TRUE(light->activeSelf());
    EXPECT_EQ(sr->sprite.Name(), "frame_a");
    clip->Apply(*root, 0.5f, &warned);
    EXPECT_FALSE(light->activeSelf());
    EXPECT_EQ(sr->sprite.Get(), Sprites::Find("frame_b"));
    EXPECT_EQ(log.Count("has no child \"Nope\""), 1);
}

// A bad entry costs only itself, not the clip. The unknown property drops its whole track. The
// position track loses a key with two numbers and one whose time is text, but keeps its valid key.
// The active track loses its only key, a number where a boolean is needed, and goes with it. That
// makes three key messages and one surviving track. A document whose root is an array gives no
// clip at all.
TEST_F(AnimTest, BadTracksAndKeysAreSkippedWithALogLine) {
    LogCapture log;
    auto clip = AnimationClip::Parse(R"({"wrapMode": "sideways", "tracks": [
        {"property": "wobble", "keys": [[0, 1]]},
        {"property": "position", "keys": [[0, [1, 2]], [1, [1, 2, 3]], ["late", [0, 0, 0]]]},
        {"property": "active", "keys": [[0, 1]]}]})", "bad", "bad.json");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->tracks.size(), 1u) << "only the position track keeps a key";
    EXPECT_EQ(clip->tracks[0].keys.size(), 1u);
    EXPECT_EQ(clip->wrapMode, WrapMode::Default);
    EXPECT_TRUE(log.Contains("unknown wrapMode \"sideways\""));
    EXPECT_TRUE(log.Contains("track 0 has no known property"));
    EXPECT_EQ(log.Count("is not [time, value]"), 3);
    EXPECT_EQ(AnimationClip::Parse("[1, 2]", "x", "x.json"), nullptr);
}

// ---------------------------------------------------------------- the clip player

class PlayerTest : public AnimTest {
protected:
    PlayerTest() {
        Clip("idle", R"({"wrapMode": "loop", "tracks": [{"property": "position.x", "keys": [[0, 0], [1, 1]]}]})");
        Clip("hit", R"({"tracks": [{"property": "position.y", "keys": [[0, 0], [0.5, 5]]}]})");
        Clip("hold", R"({"wrapMode": "clampForever", "tracks": [{"property": "scale.x", "keys": [[0, 1], [0.2, 3]]}]})");
        obj = engine.CreateObject("Ship");
        // The object is inactive while the component is filled in, because automatic play starts
        // on activation. Were it active from the start, the component would be activated before
        // its clips were assigned.
        obj->SetActive(false);
        anim = obj->AddComponent<Animation>();
        anim->clip = AnimationClipRef(std::string("idle"));
        anim->clips = {AnimationClipRef(std::string("hit")), AnimationClipRef(std::string("hold"))};
        obj->SetActive(true);
    }
    GameObject* obj;
    Animation* anim;
};

TEST_F(PlayerTest, PlaysTheDefaultClipOnActivationAndPlayByNameStopsTheOthers) {
    // The default clip counts along with the two in the list.
    EXPECT_EQ(anim->GetClipCount(), 3);
    EXPECT_TRUE(anim->IsPlaying("idle")) << "playAutomatically";
    Frames(25); // 0.5 s
    EXPECT_NEAR(obj->transform().localPosition().x, 0.5f, 1e-4f);
    EXPECT_TRUE(anim->Play("hit"));
    EXPECT_FALSE(anim->IsPlaying("idle"));
    EXPECT_EQ((*anim)["idle"]->time, 0) << "a stopped state rewinds";
    // 0.2 s into a 0.5 s rise to 5 gives a height of 2.
    Frames(10);
    EXPECT_NEAR(obj->transform().localPosition().y, 2, 1e-4f);
    EXPECT_NEAR(obj->transform().localPosition().x, 0.5f, 1e-4f) << "the stopped clip no longer moves it";
    anim->Play("hit");
    EXPECT_NEAR(anim->GetState("hit")->time, 0.2f, 1e-4f) << "playing a playing state does not restart it";
    // 0.2 s already played plus 0.4 s passes the 0.5 s end, so the state stops by itself.
    Frames(20);
    EXPECT_FALSE(anim->IsPlaying()) << "a clip played once stops at its end";
    EXPECT_NEAR(obj->transform().localPosition().y, 5, 1e-4f) << "... on its last pose";
    EXPECT_FALSE(anim->Play("nothing"));
}

// One second is far beyond the 0.2 s clip, yet the state still counts as playing, unlike a clip
// that plays once. Rewinding moves the state's time, and Sample then shows the pose at 0 without
// running a frame.
TEST_F(PlayerTest, ClampForeverHoldsTheLastPoseAndKeepsPlaying) {
    anim->Play("hold");
    Frames(50);
    EXPECT_TRUE(anim->IsPlaying("hold"));
    EXPECT_NEAR(obj->transform().localScale().x, 3, 1e-4f);
    anim->Rewind("hold");
    anim->Sample();
    EXPECT_NEAR(obj->transform().localScale().x, 1, 1e-4f);
    anim->Stop();
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(PlayerTest, StatesAdvanceOnTheGameClockAndByTheirSpeed) {
    anim->GetState("idle")->speed = 0.5f;
    Frames(20); // 0.4 s of game time at half speed
    EXPECT_NEAR(anim->GetState("idle")->time, 0.2f, 1e-4f);
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_NEAR(anim->GetState("idle")->time, 0.2f, 1e-4f) << "a paused game pauses its animations";
    Time::SetTimeScale(1);
}

struct BarCase {
    float value, max, fraction;
};

TEST_F(AnimTest, BarShowsAValueBySamplingItsClipAtAFractionOfItsLength) {
    // The fraction is the missing share, 1 - value / max, held within 0..1: 75 of 100 gives 0.25
    // and 1 of 4 gives 0.75. Values below 0 or above max are clamped, and a max of 0 or a NaN
    // value counts as empty, which is 1.
    const BarCase cases[] = {{100, 100, 0}, {75, 100, 0.25f}, {1, 4, 0.75f}, {0, 100, 1},
                             {-20, 100, 1}, {150, 100, 0},    {50, 0, 1},    {NAN, 100, 1}};
    for (const auto& c : cases) EXPECT_FLOAT_EQ(BarFraction(c.value, c.max), c.fraction) << c.value << " of " << c.max;

    Clip("BarProgress", R"({"length": 2, "tracks": [{"path": "Bar", "property": "scale.x", "keys": [[0, 1], [2, 0]]}]})");
    GameObject* root = engine.CreateObject("HealthBar");
    GameObject* bar = engine.CreateObject("Bar", &root->transform());
    auto* anim = root->AddComponent<Animation>();
    // The object is already active, so automatic play is turned off before the clip is added; the
    // bar should move only when sampled.
    anim->playAutomatically = false;
    anim->AddClip(AnimationClips::Find("BarProgress"));
    // As the ship does it: set the state's time, enable, sample once, disable.
    AnimationState* s = anim->GetState("BarProgress");
    ASSERT_NE(s, nullptr);
    // 30 of 40 gives a fraction of 0.25, times the length of 2 is 0.5 s, where the scale has
    // dropped from 1 to 0.75.
    s->time = BarFraction(30, 40) * s->length();
    s->enabled = true;
    anim->Sample();
    // Left enabled, the state would be advanced by later frames and the bar would drift away from
    // its value.
    s->enabled = false;
    EXPECT_NEAR(bar->transform().localScale().x, 0.75f, 1e-5f);
    EXPECT_TRUE(anim->SampleAtFraction("BarProgress", BarFraction(0, 40)));
    EXPECT_NEAR(bar->transform().localScale().x, 0, 1e-5f) << "empty at a value of 0";
    Frames(5);
    EXPECT_NEAR(bar->transform().localScale().x, 0, 1e-5f) << "sampling does not start the clip";
    // The name is not among this component's clips, so the call reports failure.
    EXPECT_FALSE(anim->SampleAt("Other", 1));
}

// ---------------------------------------------------------------- assets and scene files

class AssetTest : public AnimTest {
protected:
    AssetTest() {
        // The process id in the name keeps test processes running at the same time from sharing,
        // or deleting, each other's folder.
        root = std::filesystem::temp_directory_path() / ("nr_anim_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "anim");
        engine.SetAssetRoot(root);
        // The scene text names its components by type, so the types are registered before a scene
        // is loaded.
        RegisterAnimComponents();
    }
    ~AssetTest() override { std::filesystem::remove_all(root); }
    std::filesystem::path root;
};

TEST_F(AssetTest, ClipsAndControllersAreReadByNameFromTheAnimFolder) {
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the engine reads it.
    std::ofstream(root / "anim" / "spin.json") << R"({"wrapMode": "loop", "length": 1,
        "tracks": [{"property": "rotation", "keys": [[0, 0], [1, 360]]}]})";
    std::ofstream(root / "anim" / "lock.controller.json") << R"({"parameters": [{"name": "locked", "type": "bool", "default": true}],
        "states": [{"name": "Closed"}, {"name": "Open", "clip": "spin"}],
        "transitions": [{"from": "Closed", "to": "Open", "when": {"locked": false}}]})";
    // A valid clip placed outside the anim folder. Looking it up below must fail because of its
    // name, not because the file is absent.
    std::ofstream(root / "secret.json") << R"({"tracks": []})";
    engine.LoadSceneData(ParseSceneText(R"({"objects": [
        {"name": "Gem", "components": [{"type": "Animation", "fields": {"clip": "spin"}}]},
        {"name": "LockIcon", "components": [{"type": "Animator", "fields": {"controller": "lock"}}]}
    ]})", "test.json", "Test"));
    Frames(1);  // the scene is built at the end of this frame
    Frames(25); // 0.5 s
    GameObject* gem = engine.Find("Gem");
    ASSERT_NE(gem, nullptr);
    EXPECT_TRUE(gem->GetComponent<Animation>()->IsPlaying("spin"));
    // Half of a one-second turn of 360 degrees.
    EXPECT_NEAR(gem->transform().localEulerAngles().z, 180, 0.5f);
    auto* animator = engine.Find("LockIcon")->GetComponent<Animator>();
    // The controller gives no default state, so it begins in the first one listed. The parameter's
    // default of true keeps the transition from firing during the frames above.
    EXPECT_TRUE(animator->IsInState("Closed"));
    animator->SetBool("locked", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Open"));

    LogCapture log;
    EXPECT_EQ(AnimationClips::Find("../secret"), nullptr);
    EXPECT_EQ(AnimationClips::Find("/etc/passwd"), nullptr);
    EXPECT_TRUE(log.Contains("\"../secret\" is not an asset name"));
    EXPECT_EQ(AnimationClips::Find("absent"), nullptr);
    // A second miss on the same name must not log again, which the count below confirms.
    AnimationClips::Find("absent");
    EXPECT_EQ(log.Count("\"absent\" not found"), 1);
    // Subfolders, spaces and dots inside a name are allowed; it is climbing out of the folder and
    // absolute paths that are refused.
    EXPECT_TRUE(AnimationClips::IsSafeName("ui/Pop In.v2"));
}

// ---------------------------------------------------------------- the animator

class AnimatorTest : public AnimTest {
protected:
    AnimatorTest() {
        Clip("show", R"({"tracks": [{"property": "alpha", "keys": [[0, 0], [0.2, 1]]}]})");
        Clip("hide", R"({"tracks": [{"property": "alpha", "keys": [[0, 1], [0.2, 0]]}]})");
        page = engine.CreateObject("Page1");
        sprite = page->AddComponent<SpriteRenderer>();
        animator = page->AddComponent<Animator>();
    }
    // ASSERT_NE needs a function returning void, and on failure it leaves only this helper, not
    // the calling test. The controller enters its starting state as it is set, so a test can check
    // the state before running a frame.
    void Use(const std::string& json) {
        auto c = AnimatorController::Parse(json, "test", "test.controller.json");
        ASSERT_NE(c, nullptr);
        animator->SetController(c);
    }
    GameObject* page;
    SpriteRenderer* sprite;
    Animator* animator;
};

// A consent page: "On" and "Off" are triggers that are also set and cleared as bools.
const char* kPage = R"({"parameters": [{"name": "On", "type": "trigger"}, {"name": "Off", "type": "trigger"}],
    "defaultState": "Hidden",
    "states": [{"name": "Hidden", "clip": "hide"}, {"name": "Shown", "clip": "show"}],
    "transitions": [{"from": "Any", "to": "Shown", "when": {"On": true}},
                    {"from": "Any", "to": "Hidden", "when": {"Off": true}}]})";

TEST_F(AnimatorTest, TriggersSwitchStatesOnceAndAreUsedUp) {
    Use(kPage);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    // Clearing a trigger that is not set has no effect. Triggers and bools share the same
    // accessors, so GetBool also reads a trigger that is waiting to be used.
    animator->SetBool("Off", false);
    animator->SetTrigger("On");
    EXPECT_TRUE(animator->GetBool("On"));
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Shown"));
    EXPECT_FALSE(animator->GetBool("On")) << "the transition used the trigger up";
    Frames(10);
    EXPECT_NEAR(sprite->color.a, 1, 1e-5f) << "the state's clip plays";
    animator->SetBool("On", false);
    // Setting the parameter as a bool and again as a trigger leaves one pending trigger, which a
    // single transition uses up.
    animator->SetBool("Off", true);
    animator->SetTrigger("Off");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hidden"));
    animator->SetTrigger("On");
    animator->ResetTrigger("On");
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Hidden")) << "a reset trigger does nothing";
}

// Conditions are tested as frames run, while exitTime is a fraction of the state's clip: 1 means
// the end, here 0.2 s. After five frames only half has played; six more make 0.22 s, past the end
// with a frame to spare. The On state then holds until the bool turns false.
TEST_F(AnimatorTest, BoolsHoldTheirStateAndExitTimesWaitForTheClip) {
    Use(R"({"parameters": [{"name": "Running", "type": "bool"}],
        "states": [{"name": "Idle"}, {"name": "FadeIn", "clip": "show"}, {"name": "On"}, {"name": "FadeOut", "clip": "hide"}],
        "transitions": [{"from": "Idle", "to": "FadeIn", "when": {"Running": true}},
                        {"from": "FadeIn", "to": "On", "exitTime": 1},
                        {"from": "On", "to": "FadeOut", "when": {"Running": false}},
                        {"from": "FadeOut", "to": "Idle", "exitTime": 1}]})");
    animator->SetBool("Running", true);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("FadeIn"));
    Frames(5);
    EXPECT_TRUE(animator->IsInState("FadeIn")) << "0.1 s of a 0.2 s clip";
    Frames(6);
    EXPECT_TRUE(animator->IsInState("On"));
    Frames(5);
    EXPECT_TRUE(animator->IsInState("On")) << "a bool stays set";
    animator->SetBool("Running", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("FadeOut"));
    // Play jumps straight to a state without a transition or a frame. An unknown state name
    // returns false.
    EXPECT_TRUE(animator->Play("On"));
    EXPECT_TRUE(animator->IsInState("On"));
    EXPECT_FALSE(animator->Play("Nowhere"));
}

TEST_F(AnimatorTest, ActivationStartsOverAndUnknownParametersAreLoggedOnce) {
    // The default state is listed second, so starting there proves that defaultState wins over
    // list order.
    Use(R"({"parameters": [{"name": "locked", "type": "bool", "default": true}],
        "defaultState": "Locked", "states": [{"name": "Unlocked"}, {"name": "Locked"}],
        "transitions": [{"from": "Locked", "to": "Unlocked", "when": {"locked": false}}]})");
    EXPECT_TRUE(animator->GetBool("locked"));
    animator->SetBool("locked", false);
    Frames(1);
    EXPECT_TRUE(animator->IsInState("Unlocked"));
    page->SetActive(false);
    // Reactivation restores the parameters as well as the state. If locked stayed false, the
    // transition would fire again on the next frame and undo the return to the default state.
    page->SetActive(true);
    EXPECT_TRUE(animator->IsInState("Locked"));
    EXPECT_TRUE(animator->GetBool("locked"));
    LogCapture log;
    // Names are case-sensitive: Locked is a state here, while the parameter is locked. Two writes
    // and a read of the unknown name produce one log line between them, and the read gives false.
    animator->SetBool("Locked", false);
    animator->SetTrigger("Locked");
    EXPECT_FALSE(animator->GetBool("Locked"));
    EXPECT_EQ(log.Count("parameter \"Locked\" does not exist"), 1);
}

} // namespace
