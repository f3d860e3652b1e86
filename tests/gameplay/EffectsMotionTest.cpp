// The effects that move or recolour things: the camera shake and its decay, the colour cycle's steps,
// debris throws, the starfield's scatter, and the player's shake preference.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "EngineFixture.h"
#include "gameplay/MotionComfort.h"
#include "gameplay/ZARAnimateColors.h"
#include "gameplay/ZARShakeCamera.h"
#include "gameplay/ZARStarfield.h"
#include "gameplay/ZARThrowObject.h"
#include "platform/AssetSource.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"

using namespace platform;
using namespace ZAR;

namespace {

// Gives each test a main camera resting at z = -10 and a preference store of its own, so a shake
// setting saved by one test cannot weaken the shakes of another.
class MotionTest : public testing_support::EngineTest {
protected:
    MotionTest() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directory. Anything left there is removed before the store opens it.
        dir = std::filesystem::temp_directory_path() /
              ("nr_motion_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
    }
    ~MotionTest() override { std::filesystem::remove_all(dir); }

    // The origin equals the camera's resting place, so a finished shake returns it exactly there.
    // The fields are filled in before the next frame, in which the component starts.
    ZARShakeCamera* Shaker(Vec3 strength, float decay, float time) {
        auto* s = engine.CreateObject("Shake")->AddComponent<ZARShakeCamera>();
        s->cameraOrigin = {0, 0, -10};
        s->strength = strength;
        s->decay = decay;
        s->shakeTime = time;
        return s;
    }
    // Measured from the resting place, so a camera at rest gives zero on every axis.
    Vec3 CameraOffset() const { return camera->transform().position() - Vec3{0, 0, -10}; }

    std::filesystem::path dir;
    Camera* camera = nullptr;
};

TEST_F(MotionTest, AShakeDecaysEveryFrameAndPutsTheCameraBack) {
    Shaker({0.5f, 0.5f, 0}, 0.8f, 1);
    Frames(1); // Start: waits its delay of 0, so the shake begins in the next frame
    float largest[2] = {0, 0};
    bool moved = false;
    // The offsets are random, so only their limits can be checked: 0.5 in the first shaken frame
    // and 0.5 × 0.8 = 0.4 in the second. The moved flag keeps a shake that never happens from
    // passing.
    for (int f = 0; f < 2; ++f) {
        Frames(1);
        largest[f] = std::max(std::fabs(CameraOffset().x), std::fabs(CameraOffset().y));
        moved |= largest[f] > 0;
        EXPECT_EQ(CameraOffset().z, 0);
    }
    EXPECT_LE(largest[0], 0.5f);
    EXPECT_LE(largest[1], 0.4f + 1e-6f) << "0.5 x 0.8";
    EXPECT_TRUE(moved);
    // Together with the two frames above this makes 1.08 s, just past the shake time of 1 s. The
    // camera must be back exactly, not merely close.
    Frames(52);
    EXPECT_EQ(camera->transform().position(), (Vec3{0, 0, -10}));
}

TEST_F(MotionTest, StartShakeRestartsWithTheDesignedAmplitudeAndTime) {
    ZARShakeCamera* s = Shaker({1, 1, 0}, 0.5f, 0.2f);
    // 0.6 s is three times the shake time, so the first shake is over. Halving on each of its ten
    // or so frames would take a strength of 1 to about 0.001.
    Frames(30);
    ASSERT_FALSE(s->isShaking);
    // The checks follow without a frame between, so the message itself must bring back the
    // strength and time that the first shake used up.
    s->SendMessage("StartShake");
    EXPECT_TRUE(s->isShaking);
    EXPECT_EQ(s->strength, (Vec3{1, 1, 0}));
    EXPECT_FLOAT_EQ(s->shakeTime, 0.2f);
}

TEST_F(MotionTest, ShakePreferenceScalesTheShakeDownToNothing) {
    MotionComfort::SetShake(0);
    // The strength covers all three axes and a decay of 1 never weakens it, so only the preference
    // can be holding the camera still.
    Shaker({0.5f, 0.5f, 0.5f}, 1, 1);
    for (int f = 0; f < 20; ++f) {
        Frames(1);
        EXPECT_EQ(camera->transform().position(), (Vec3{0, 0, -10})) << "frame " << f;
    }
    // The setting is limited to at most 1, so a stored value can soften a shake but never enlarge
    // it.
    MotionComfort::SetShake(7);
    EXPECT_FLOAT_EQ(MotionComfort::Shake(), 1) << "clamped";
    EXPECT_FLOAT_EQ(MotionComfort::Flash(), 1) << "unset reads as the designed strength";
}

TEST_F(MotionTest, AShakerRemovedMidShakeLeavesTheCameraAtItsOrigin) {
    ZARShakeCamera* s = Shaker({2, 2, 0}, 1, 5);
    Frames(5);
    // Makes sure that the camera really is displaced when the shaker goes; otherwise the last
    // check would prove nothing. The shake has almost all of its 5 s left at that point.
    ASSERT_NE(camera->transform().position(), (Vec3{0, 0, -10}));
    engine.Destroy(&s->gameObject());
    Frames(1);
    EXPECT_EQ(camera->transform().position(), (Vec3{0, 0, -10}));
}

// Also serves the throw and starfield tests below, which use only its engine.
class ColorsTest : public testing_support::EngineTest {
protected:
    // Both renderers are added ahead of the animator, so they exist when it starts. The sprite and
    // text members follow the latest call: after a second one they no longer point at the first
    // object.
    ZARAnimateColors* Colors(std::vector<Color> list, bool loop, float changeTime = 1) {
        GameObject* o = engine.CreateObject("Tinted");
        sprite = o->AddComponent<SpriteRenderer>();
        text = o->AddComponent<TextMesh>();
        auto* c = o->AddComponent<ZARAnimateColors>();
        c->colorList = std::move(list);
        c->isLooping = loop;
        c->changeTime = changeTime;
        return c;
    }
    SpriteRenderer* sprite = nullptr;
    TextMesh* text = nullptr;
};

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};

TEST_F(ColorsTest, TheTargetStepsOnceAChangeTimeAndStaysOnTheLastWithoutLooping) {
    ZARAnimateColors* c = Colors({kRed, kGreen, kBlue}, false);
    Frames(1);
    EXPECT_EQ(sprite->color, kRed) << "SetColor before the first frame";
    EXPECT_EQ(text->color, kRed);
    std::vector<int> stepFrames;
    int last = 0;
    // 250 frames are 5 s for two steps of 1 s each, which leaves 3 s to show that the index
    // neither wraps nor runs past the end.
    for (int f = 1; f <= 250; ++f) {
        Frames(1);
        if (c->colorIndex != last) stepFrames.push_back(f), last = c->colorIndex;
    }
    ASSERT_EQ(stepFrames.size(), 2u) << "to 1, to 2, then it stays";
    // A change time of 1 s is 50 frames. The second margin is wider because any frame of delay in
    // the first step carries over.
    EXPECT_NEAR(stepFrames[0], 50, 2);
    EXPECT_NEAR(stepFrames[1], 100, 3);
    EXPECT_EQ(c->colorIndex, 2);
    EXPECT_GT(sprite->color.b, 0.9f) << "faded towards blue";
}

TEST_F(ColorsTest, LoopingWrapsPausingHoldsAndTimeScaleZeroStandsStill) {
    ZARAnimateColors* c = Colors({kRed, kGreen}, true, 0.1f);
    Frames(30);
    EXPECT_GE(c->colorIndex, 0);
    int wraps = 0, last = c->colorIndex;
    // At 0.1 s a step, 60 frames hold about 12 steps, or 6 wraps over two colours. Asking for 2
    // leaves room for frame rounding.
    for (int f = 0; f < 60; ++f) {
        Frames(1);
        if (c->colorIndex == 0 && last == 1) ++wraps;
        last = c->colorIndex;
    }
    EXPECT_GE(wraps, 2);

    c->isPaused = true;
    Frames(1);
    // A pause shows the target colour itself, not the half-faded mix that the sprite had when it
    // was paused.
    EXPECT_EQ(sprite->color, c->colorList[static_cast<size_t>(c->colorIndex)]) << "held exactly";

    c->isPaused = false;
    Time::SetTimeScale(0);
    Frames(1); // a due step may still be taken; then nothing moves, and nothing hangs
    const int at = c->colorIndex;
    const float count = c->changeTimeCount;
    Frames(5);
    // The time scale is set through a static call and is not part of this object, so it is put
    // back as soon as the standstill has been measured.
    Time::SetTimeScale(1);
    EXPECT_EQ(c->colorIndex, at);
    EXPECT_FLOAT_EQ(c->changeTimeCount, count);
}

TEST_F(ColorsTest, AnEmptyListOrAForeignIndexAnimatesSafely) {
    ZARAnimateColors* empty = Colors({}, true);
    sprite->color = kGreen;
    Frames(10);
    EXPECT_EQ(sprite->color, kGreen) << "nothing to animate towards";
    EXPECT_EQ(empty->colorIndex, 0);

    ZARAnimateColors* c = Colors({kRed, kGreen, kBlue}, true);
    // Index 7 is wrapped into the three colours, 7 mod 3 = 1, which is green. No frame runs before
    // the checks, so the restore must colour the sprite at once.
    c->RestoreRun(7); // saved with a longer list
    EXPECT_EQ(c->colorIndex, 1);
    EXPECT_EQ(sprite->color, kGreen);
    EXPECT_STREQ(c->RunKeyWord(), "backgroundColor");
}

TEST_F(ColorsTest, ThrowCoversHalfOfSpeedTimesTimeAlongItsOwnXAxis) {
    GameObject* o = engine.CreateObject("Debris");
    // A quarter turn about z points the object's own x axis along the world's y, so the distance
    // must show up in y and leave x alone.
    o->transform().SetEulerAngles({0, 0, 90});
    auto* t = o->AddComponent<ZARThrowObject>();
    // Ranges with equal ends take the randomness out: speed 10 for 1 s, halved, gives 5 units. The
    // tolerance on y allows for the motion being summed frame by frame.
    t->pushSpeedRange = {10, 10};
    t->pushTimeRange = {1, 1};
    Frames(80);
    EXPECT_NEAR(o->transform().position().y, 5, 0.15f);
    EXPECT_NEAR(o->transform().position().x, 0, 1e-4f);
    // Only the component goes; the debris object stays where it stopped.
    EXPECT_EQ(o->GetComponent<ZARThrowObject>(), nullptr) << "the throw removes itself when spent";
    const Vec3 stopped = o->transform().position();
    Frames(10);
    EXPECT_EQ(o->transform().position(), stopped);
}

TEST_F(ColorsTest, AStarfieldScattersExactlyItsCountInsideTheFieldAsChildren) {
    auto files = std::make_shared<MemoryAssetSource>();
    // The template comes from memory, so no asset files are needed. The source has to be set
    // before the first frame, when the field makes its stars.
    files->Add("templates/Star.json", R"({"object": {"name": "Star", "scale": [1, 1, 0.5]}})");
    engine.SetAssetSource(files);
    GameObject* o = engine.CreateObject("Starfield");
    // The field is placed away from the origin to show what a star takes from it: the depth, 5 + 2
    // = 7, but not x and y, which are spread around the world's origin.
    o->transform().SetPosition({40, 40, 5});
    auto* f = o->AddComponent<ZARStarfield>();
    f->starObject = TemplateRef("Star");
    f->fieldWidth = 8;
    f->fieldHeight = 4;
    f->offsetZ = 2;
    f->starSizeRange = {0.2f, 0.4f};
    Frames(1);
    // The count is used up while scattering, so it ends at 0 and the number of children tells how
    // many stars were made. No count is set here, so 100 is the component's own default.
    EXPECT_EQ(f->starCount, 0);
    ASSERT_EQ(o->transform().childCount(), 100);
    for (int i = 0; i < 100; ++i) {
        const Transform* s = o->transform().GetChild(i);
        const Vec3 p = s->position();
        EXPECT_LE(std::fabs(p.x), 4.0f);
        EXPECT_LE(std::fabs(p.y), 2.0f);
        EXPECT_FLOAT_EQ(p.z, 7);
        const Vec3 scale = s->localScale();
        // One random size serves both x and y, which keeps the star's proportions, while z stays
        // as the template has it.
        EXPECT_EQ(scale.x, scale.y);
        EXPECT_GE(scale.x, 0.2f);
        EXPECT_LE(scale.x, 0.4f);
        EXPECT_FLOAT_EQ(scale.z, 0.5f);
    }
}

} // namespace
