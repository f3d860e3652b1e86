// Shots: speed and flight, weaving, hits by tag with the effects handed over, removal and reuse.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "generated/RegisterFolders.h"
#include "gameplay/ZARShot.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/audio/AudioSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"

using namespace platform;
using ZAR::ZARShot;

namespace {

// The pose is copied by value because the template is shared: a test compares tmpl with what
// LoadTemplate returns, so a later hit may pose the same object again. tmpl stays null for
// messages that carry only a number.
struct Received {
    std::string message;
    float value = 0;
    const Template* tmpl = nullptr;
    Vec3 tmplPosition;
    float tmplZ = 0;
};

// Answers the shot's messages and notes each with the pose the template held at that moment.
class Victim : public Component {
    NR_COMPONENT(Victim, Component)
public:
    std::vector<Received> got;
    void DamageShield(float v) { got.push_back({"DamageShield", v}); }
    void ShieldHitEffect(const Template* t) { Note("ShieldHitEffect", t); }
    void HitEffect(const Template* t) { Note("HitEffect", t); }

private:
    // Reads the pose inside the message call, while the template still stands as the shot placed
    // it. Reading it after the run would show only the last pose given.
    void Note(const char* m, const Template* t) {
        const Transform& tf = t->Root()->transform();
        got.push_back({m, 0, t, tf.position(), tf.eulerAngles().z});
    }
};
void Victim::Reflect(TypeBuilder<Victim>& b) {
    b.Message<&Victim::DamageShield>("DamageShield")
        .Message<&Victim::ShieldHitEffect>("ShieldHitEffect")
        .Message<&Victim::HitEffect>("HitEffect");
}

// Seconds per frame, so 50 frames make one second. The tests turn lifetimes and speeds into frame
// counts with this, and one count relies on it matching the physics step.
constexpr float kFrame = 0.02f;

// Gives each test its own engine and a template folder on disk. Templates are written first and
// loaded by name, so the asset root must be set before Bolt is called.
class ShotTest : public ::testing::Test {
protected:
    ShotTest() {
        engine.Add<PhysicsSystem>();
        engine.Add<AudioSystem>();
        RegisterFolders();
        ComponentRegistry::Register<Victim>();
        // The process id and the test name keep tests that run side by side from writing into the
        // same folder.
        root = std::filesystem::temp_directory_path() /
               ("nr_shot_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "templates");
        engine.SetAssetRoot(root);
        // The 33 degrees match no heading or aim used below, so a test can tell a rotation left
        // alone from one the shot has set.
        Write("Spark", R"({"object": {"name": "Spark", "rotation": [0, 0, 33]}})");
        Write("Flash", R"({"object": {"name": "Flash", "rotation": [0, 0, 0]}})");
    }
    ~ShotTest() override { std::filesystem::remove_all(root); }

    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / "templates" / (name + ".json")) << text;
    }
    // A shot template "Bolt" with a small trigger circle and the given ZARShot fields.
    const Template* Bolt(const std::string& fields) {
        // The argument is pasted in as a raw JSON object, braces included. The file is overwritten
        // on each call, so a test should make its Bolt once and keep the pointer.
        Write("Bolt", R"({"object": {"name": "Bolt", "components": [{"type": "ZARShot", "fields": )" + fields +
                          R"(}, {"type": "CircleCollider2D", "fields": {"radius": 0.25, "isTrigger": true}}]}})");
        return engine.LoadTemplate("Bolt");
    }
    // Heading is in degrees about z: 0 points along +x and 90 along +y. Gives null if no object
    // was spawned, which the tests would then dereference.
    ZARShot* Fire(const Template* t, Vec3 at, float heading = 0) {
        GameObject* o = ZARShot::Spawn(t, at, Quat::Euler(0, 0, heading));
        return o ? o->GetComponent<ZARShot>() : nullptr;
    }
    // The unit box reaches 0.5 from its centre, so together with the shot's 0.25 circle the
    // positions chosen below overlap from the start. The tag decides whether the shot may hit it.
    Victim* MakeVictim(const std::string& tag, Vec3 at) {
        GameObject* v = engine.CreateObject("Victim");
        v->SetTag(tag);
        v->transform().SetPosition(at);
        v->AddComponent<BoxCollider2D>()->size = {1, 1};
        return v->AddComponent<Victim>();
    }
    void Frames(int n) { engine.Run(n, kFrame); }

    Engine engine;
    std::filesystem::path root;
};

// After 50 frames the speed is 10 + 50 * 0.02 = 11. Each move uses the speed already raised in
// that frame, so the path is the sum of (10 + 0.02k) * 0.02 for k = 1 to 50, which is 10 + 0.51.
// Moving before accelerating would give 10.49. The long removeAfter keeps the shot alive for the
// second part.
TEST_F(ShotTest, SpeedsUpToItsTopSpeedAlongItsHeadingThenHoldsIt) {
    ZARShot* s = Fire(Bolt(R"({"speed": 10, "speedMax": 20, "acceleration": 1, "removeAfter": 100})"), {0, 0, 5}, 90);
    Frames(50); // started and moving from the first frame
    EXPECT_NEAR(s->speed, 11.0f, 1e-3f);
    const Vec3 p = s->transform().position();
    EXPECT_NEAR(p.x, 0.0f, 1e-3f);
    EXPECT_NEAR(p.y, 10.51f, 1e-3f) << "speed gained before each move, along +y";
    EXPECT_FLOAT_EQ(p.z, 5.0f);
    Frames(451);
    EXPECT_FLOAT_EQ(s->speed, 20.0f) << "top speed after 10 s, held from then on";
}

// One frame adds 100 * 0.02 = 2, so 19.9 becomes 21.9. The limit is applied on the following frame
// and not as part of the addition, so speed may exceed speedMax for one frame.
TEST_F(ShotTest, ASpeedThatPassesTheTopIsCutBackTheNextFrame) {
    ZARShot* s = Fire(Bolt(R"({"speed": 19.9, "speedMax": 20, "acceleration": 100})"), {0, 0, 0});
    Frames(1);
    EXPECT_NEAR(s->speed, 21.9f, 1e-3f) << "it may pass the top in the frame it accelerates";
    Frames(1);
    EXPECT_FLOAT_EQ(s->speed, 20.0f);
}

// No removeAfter is given, so the default of 3 s applies. Frame 149 is at 2.98 s and frame 152 at
// 3.04 s, one on each side of it. The speed is then about 13, far from 20, so it was time that
// ended the shot.
TEST_F(ShotTest, TheLifetimeEndsASlowShotBeforeItsTopSpeed) {
    ZARShot* s = Fire(Bolt(R"({"speed": 10, "speedMax": 20, "acceleration": 1})"), {0, 0, 0});
    Frames(149);
    EXPECT_TRUE(s->gameObject().activeSelf());
    Frames(3);
    EXPECT_FALSE(s->gameObject().activeSelf()) << "removed after its 3 s";
    EXPECT_LT(s->speed, 13.1f);
}

// With sineSpeed 2 a full swing takes about 3.14 s, or 157 frames, so 400 frames pass both
// extremes more than once. Launching at 90 keeps the angle between 60 and 120, away from the wrap
// at 0 and 360 that would spoil the subtraction.
TEST_F(ShotTest, WeavesItsHeadingBySineAroundTheLaunchHeading) {
    ZARShot* s = Fire(Bolt(R"({"speed": 1, "speedMax": 1, "sineRange": 30, "sineSpeed": 2, "removeAfter": 100})"),
                      {0, 0, 0}, 90);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 400; ++i) {
        Frames(1);
        if (i == 0) continue; // not yet started
        const float dev = s->transform().eulerAngles().z - 90.0f;
        EXPECT_NEAR(dev, std::sin(Time::time() * 2.0f) * 30.0f, 1e-2f) << "frame " << i;
        lo = std::min(lo, dev);
        hi = std::max(hi, dev);
    }
    EXPECT_NEAR(lo, -30.0f, 0.1f);
    EXPECT_NEAR(hi, 30.0f, 0.1f);
}

// Speed 0 keeps the shot where it was fired, so the poses can be checked exactly. From (-0.5, 0)
// to (0, 0.5) the direction is 45 degrees, while the heading is 20, so the two effects cannot pass
// with each other's rotation.
TEST_F(ShotTest, AHitDamagesThenHandsOverPlacedShieldAndHitEffectsThenEndsTheShot) {
    ZARShot* s = Fire(Bolt(R"({"damage": 4, "speed": 0, "speedMax": 0, "shieldHitEffect": "Flash", "hitEffect": "Spark"})"),
                      {-0.5f, 0, 0}, 20);
    Victim* v = MakeVictim("Enemy", {0, 0.5f, 0});
    Frames(2);
    ASSERT_EQ(v->got.size(), 3u);
    EXPECT_EQ(v->got[0].message, "DamageShield");
    EXPECT_FLOAT_EQ(v->got[0].value, 4.0f);
    EXPECT_EQ(v->got[1].message, "ShieldHitEffect");
    EXPECT_EQ(v->got[1].tmpl, engine.LoadTemplate("Flash"));
    EXPECT_NEAR(v->got[1].tmplPosition.x, -0.5f, 1e-5f) << "at the shot";
    EXPECT_NEAR(v->got[1].tmplZ, 45.0f, 1e-3f) << "pointing from the shot to the victim";
    EXPECT_EQ(v->got[2].message, "HitEffect");
    EXPECT_NEAR(v->got[2].tmplPosition.x, -0.5f, 1e-5f);
    EXPECT_NEAR(v->got[2].tmplZ, 20.0f, 1e-3f) << "with the shot's heading";
    EXPECT_FALSE(s->gameObject().activeSelf()) << "removed on contact";
    // More frames with the victim still in place show that an ended shot sends nothing further.
    Frames(5);
    EXPECT_EQ(v->got.size(), 3u);
}

// Only hitEffect is named, so the victim gets two messages and no ShieldHitEffect. The y of 0.2 is
// the victim's and not the shot's 0, and the heading of 70 must not show up in the template's
// rotation.
TEST_F(ShotTest, AnEffectOnTheTargetGoesToTheVictimAndKeepsItsLastRotation) {
    Fire(Bolt(R"({"speed": 0, "speedMax": 0, "hitEffect": "Spark", "createEffectOnTarget": true})"), {-0.3f, 0, 0}, 70);
    Victim* v = MakeVictim("Enemy", {0, 0.2f, 0});
    Frames(2);
    ASSERT_EQ(v->got.size(), 2u);
    EXPECT_EQ(v->got[1].message, "HitEffect");
    EXPECT_NEAR(v->got[1].tmplPosition.y, 0.2f, 1e-5f);
    EXPECT_NEAR(v->got[1].tmplZ, 33.0f, 1e-3f) << "the template's own rotation is left alone";
}

TEST_F(ShotTest, OnlyTheTargetTagIsHit) {
    ZARShot* s = Fire(Bolt(R"({"speed": 0, "speedMax": 0, "targetTag": "Player"})"), {0, 0, 0});
    Victim* enemy = MakeVictim("Enemy", {0, 0, 0});
    Frames(5);
    EXPECT_TRUE(enemy->got.empty());
    EXPECT_TRUE(s->gameObject().activeSelf());
    // The two already overlap when the tag changes, and the hit still follows. Contact must
    // therefore be handled while it lasts and not only when it begins.
    s->gameObject().SendMessage("SetTargetTag", MessageArg("Enemy"));
    Frames(2);
    ASSERT_FALSE(enemy->got.empty());
    EXPECT_FALSE(s->gameObject().activeSelf());
}

// With no effects named, each hit is a single DamageShield. The first frame's messages are thrown
// away because the shot starts in it, then ten frames must give exactly ten.
TEST_F(ShotTest, AShotThatStaysDamagesInEveryPhysicsStep) {
    ZARShot* s = Fire(Bolt(R"({"speed": 0, "speedMax": 0, "removeOnContact": false, "removeAfter": 100})"), {0, 0, 0});
    Victim* v = MakeVictim("Enemy", {0, 0, 0});
    Frames(1);
    v->got.clear();
    Frames(10); // one physics step a frame at 0.02 s
    EXPECT_EQ(v->got.size(), 10u);
    EXPECT_TRUE(s->gameObject().activeSelf());
}

// The rock has the right tag and a collider but no component that answers. The failed message is
// logged, and it must not stop the shot from being removed.
TEST_F(ShotTest, AVictimWithoutReceiversIsLoggedAndTheShotStillEnds) {
    LogCapture log;
    ZARShot* s = Fire(Bolt(R"({"speed": 0, "speedMax": 0})"), {0, 0, 0});
    GameObject* rock = engine.CreateObject("Rock");
    rock->SetTag("Enemy");
    rock->AddComponent<BoxCollider2D>();
    Frames(2);
    EXPECT_TRUE(log.Contains("SendMessage DamageShield has no receiver!"));
    EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(ShotTest, AnEndedShotIsReusedWithItsDesignedValuesAndAFreshLifetime) {
    const Template* t = Bolt(R"({"speed": 10, "speedMax": 20, "acceleration": 5, "removeAfter": 1})");
    ZARShot* s = Fire(t, {0, 0, 0});
    // Changes the live shot so that the reuse below can show the field going back to its designed
    // value.
    s->targetTag = "Player";
    // 55 frames are 1.1 s, just past the 1 s lifetime. By then the speed has grown too, which
    // gives the reset something to undo.
    Frames(55);
    ASSERT_FALSE(s->gameObject().activeSelf());
    EXPECT_EQ(ZARShot::ParkedCount(t), 1u);

    ZARShot* again = Fire(t, {3, 4, 0}, 180);
    EXPECT_EQ(again, s) << "the parked shot comes back";
    EXPECT_EQ(ZARShot::ParkedCount(t), 0u);
    EXPECT_TRUE(again->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(again->speed, 10.0f);
    EXPECT_EQ(again->targetTag, "Enemy");
    EXPECT_NEAR(again->initRotation.z, 180.0f, 1e-3f);
    // 41 frames are 0.82 s and 56 are 1.12 s, so the reused shot lives a full second counted from
    // its second launch.
    Frames(41);
    EXPECT_TRUE(again->gameObject().activeSelf()) << "the old timer was cancelled";
    Frames(15);
    EXPECT_FALSE(again->gameObject().activeSelf());

    // The switch is static and outlives this test, so it is turned back on at once. A shot is
    // parked at this point, which makes a different pointer proof that the pool was passed over.
    ZARShot::reuseShots = false;
    ZARShot* fresh = Fire(t, {0, 0, 0});
    ZARShot::reuseShots = true;
    EXPECT_NE(fresh, s);
}

} // namespace
