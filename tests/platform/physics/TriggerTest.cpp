/*
 * Follows trigger overlaps from enter through stay to exit, and checks who is called, in which
 * order, and when calls must stop. Pairs are normally found during a physics step, while disabling
 * a collider ends its pairs inside the call itself. The probes write to the shared list, so a test
 * clears it between phases and compares what the next steps added. Two tests at the end of the
 * settings part use their own Engine instead of the fixture, to check that settings belong to an
 * engine and that bad values are refused.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "PhysicsFixture.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace platform;
using namespace physics_test;

namespace {

// Calls go only to the components whose class declares them; a subclass inherits what its base declares.
class InheritedProbe : public Probe {
    NR_COMPONENT(InheritedProbe, Probe)
};
void InheritedProbe::Reflect(TypeBuilder<InheritedProbe>&) {}

// Receives enters and nothing else, which lets a test have an overlap in which nobody takes stays
// or exits.
class EnterOnly : public Component {
    NR_COMPONENT(EnterOnly, Component)
    // Declared privately: the registration cannot see it, so it must count as declared.
    void OnTriggerEnter2D(Collider2D& o) override { Calls().push_back("enterOnly.TriggerEnter " + o.gameObject().name); }
};
void EnterOnly::Reflect(TypeBuilder<EnterOnly>&) {}

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, EnterOnFirstOverlappingStepThenStayEveryStepThenExitOnBothObjectsEveryComponent) {
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {1, 1}, false); // no body: a static collider
    AddProbe(zone, "zone");
    GameObject* shot = Make("Shot", {-3, 0});
    Circle(shot, 0.25f, true);
    AddProbe(shot, "a");
    AddProbe(shot, "b");
    Steps(2);
    EXPECT_TRUE(Calls().empty());

    // The shot now reaches x = -0.35, past the zone's left edge at -0.5. No body is involved, so
    // the step has to read the new transform itself.
    shot->transform().SetPosition({-0.6f, 0, 0}); // moved by game code, like the game's shots
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"a.TriggerEnter Zone", "b.TriggerEnter Zone", "zone.TriggerEnter Shot"}))
        << "the trigger's object first, then the other's; every component of each";
    Calls().clear();
    Steps(3);
    // Three probes times three steps make nine. Within a step the order is a, b, zone, which is
    // why indices 0 and 2 are checked.
    EXPECT_EQ(Calls().size(), 9u) << "a stay for each component in every physics step while overlapping";
    EXPECT_EQ(Calls()[0], "a.TriggerStay Zone");
    EXPECT_EQ(Calls()[2], "zone.TriggerStay Shot");
    Calls().clear();
    shot->transform().SetPosition({3, 0, 0});
    // The second step shows that the exit is not repeated.
    Steps(2);
    EXPECT_EQ(Calls(), (Strings{"a.TriggerExit Zone", "b.TriggerExit Zone", "zone.TriggerExit Shot"}));
}

TEST_F(TriggerTest, TriggersMeetEveryKindOfCollider) {
    struct Case {
        const char* name;
        bool otherTrigger;
        bool otherBody;
        RigidbodyType2D type;
    };
    const Case cases[] = {
        {"static collider, no body", false, false, RigidbodyType2D::Static},
        {"another trigger", true, false, RigidbodyType2D::Static},
        {"dynamic body", false, true, RigidbodyType2D::Dynamic},
        {"kinematic body", false, true, RigidbodyType2D::Kinematic},
        {"trigger on a kinematic body", true, true, RigidbodyType2D::Kinematic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls().clear();
        // The centres are 0.3 apart and the radii add up to 0.5, so the two overlap on the first
        // step in every case.
        GameObject* other = Make("Other", {0.3f, 0});
        Circle(other, 0.25f, c.otherTrigger);
        if (c.otherBody) Body(other, c.type);
        AddProbe(other, "o");
        GameObject* t = Make("T", {0, 0});
        Circle(t, 0.25f, true);
        AddProbe(t, "t");
        Steps(1);
        ASSERT_EQ(Calls().size(), 2u) << "one enter each, never twice for two triggers";
        // The search ignores order, as these cases are about each side being called once and not
        // about who comes first.
        EXPECT_NE(std::find(Calls().begin(), Calls().end(), "t.TriggerEnter Other"), Calls().end());
        EXPECT_NE(std::find(Calls().begin(), Calls().end(), "o.TriggerEnter T"), Calls().end());
        engine.Destroy(other);
        engine.Destroy(t);
        // Lets the destruction take effect. Exits logged by it are wiped by the clear at the top
        // of the next pass.
        Steps(1);
    }
}

TEST_F(TriggerTest, LeavingTheWorldEndsTheOverlapWithExitCallsAndNothingAfter) {
    // Five ways for the enemy's collider to leave the world. All must look the same to the probes:
    // one exit on each side, then silence.
    enum class How { DisableCollider, DeactivateObject, DestroyObject, DestroyCollider, DeactivateParent };
    for (How how : {How::DisableCollider, How::DeactivateObject, How::DestroyObject, How::DestroyCollider,
                    How::DeactivateParent}) {
        SCOPED_TRACE(int(how));
        Calls().clear();
        GameObject* parent = Make("Parent", {0, 0});
        GameObject* enemy = engine.CreateObject("Enemy", &parent->transform());
        CircleCollider2D* solid = Circle(enemy, 0.5f, false);
        Body(enemy, RigidbodyType2D::Kinematic);
        AddProbe(enemy, "e");
        GameObject* shot = Make("Shot", {0.2f, 0});
        Circle(shot, 0.1f, true);
        AddProbe(shot, "s");
        Steps(2);
        ASSERT_EQ(Calls().size(), 4u); // enter and stay on both
        // Counts are taken while the overlap is running, so the checks below compare against this
        // state and not against fixed numbers.
        const int boxBodies = System().Box2DBodyCount();
        const int fixtures = System().Box2DFixtureCount();
        Calls().clear();
        switch (how) {
        case How::DisableCollider: solid->SetEnabled(false); break;
        case How::DeactivateObject: enemy->SetActive(false); break;
        case How::DestroyObject: engine.Destroy(enemy); break;
        case How::DestroyCollider: engine.Destroy(solid); break;
        case How::DeactivateParent: parent->SetActive(false); break;
        }
        Steps(1); // destruction takes effect at the end of this frame
        // A destroyed side gets no stay in the step before its destruction, only the exit.
        EXPECT_EQ(Calls(), (Strings{"s.TriggerExit Enemy", "e.TriggerExit Shot"}));
        EXPECT_EQ(System().Box2DFixtureCount(), fixtures - 1);
        EXPECT_EQ(System().ColliderCount(), 1) << "only the shot is left in the world";
        // In the two cases that remove just the collider, the Rigidbody2D stays on the enemy, so
        // no claim is made about its body.
        if (how != How::DisableCollider && how != How::DestroyCollider) {
            EXPECT_EQ(System().Box2DBodyCount(), boxBodies - 1) << "its body left Box2D";
        }
        Calls().clear();
        Steps(3);
        EXPECT_TRUE(Calls().empty());
        engine.Destroy(parent);
        engine.Destroy(shot);
        Steps(1);
    }
}

TEST_F(TriggerTest, ReenabledColliderEntersAgain) {
    GameObject* zone = Make("Zone", {0, 0});
    BoxCollider2D* box = Box(zone, {2, 2}, true);
    GameObject* ship = Make("Ship", {0, 0});
    Circle(ship, 0.3f, false);
    AddProbe(ship, "ship");
    Steps(1);
    // Off and on again between two steps must not be merged into an unbroken overlap: the old pair
    // ends with an exit and the next step starts a new one with an enter. The zone has no probe,
    // so just the ship's calls appear.
    box->SetEnabled(false);
    box->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"ship.TriggerEnter Zone", "ship.TriggerExit Zone", "ship.TriggerEnter Zone"}));
}

TEST_F(TriggerTest, NoCallsWhilePausedAndTheOverlapIsReportedOnResume) {
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {1, 1}, true);
    GameObject* ship = Make("Ship", {0, 0});
    Circle(ship, 0.3f, false);
    AddProbe(ship, "ship");
    // A time scale of 0 keeps physics steps from running at all, as StepCount shows. Frames still
    // pass, but overlaps are neither found nor ended.
    Time::SetTimeScale(0);
    Steps(10);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(System().StepCount(), 0);
    Time::SetTimeScale(1);
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"ship.TriggerEnter Zone"}));
    Calls().clear();
    Time::SetTimeScale(0);
    // The ship is now clear of the zone, yet the end of the overlap is noticed by a physics step,
    // and none runs here.
    ship->transform().SetPosition({5, 0, 0});
    Steps(5);
    EXPECT_TRUE(Calls().empty()) << "no exit while paused either";
}

TEST_F(TriggerTest, IgnoredLayersNeverMeetAndTheMatrixCanChangeWhilePlaying) {
    Physics2D::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped: ignoring a pair holds in both directions.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
    GameObject* shot = Make("Shot", {0, 0});
    shot->layer = 8;
    Circle(shot, 0.3f, true);
    AddProbe(shot, "s");
    GameObject* friendShip = Make("Friend", {0.1f, 0});
    friendShip->layer = 9;
    Circle(friendShip, 0.3f, false);
    GameObject* foe = Make("Foe", {-0.1f, 0});
    foe->layer = 10;
    Circle(foe, 0.3f, false);
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"s.TriggerEnter Foe"}));
    Calls().clear();
    // Passing false lifts the ignore. Friend has overlapped the shot all along, so the next step
    // reports an enter for it while Foe gets a stay.
    Physics2D::IgnoreLayerCollision(8, 9, false);
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"s.TriggerEnter Friend", "s.TriggerStay Foe"}));
    Calls().clear();
    // Moving Foe to layer 9 and ignoring 8 with 9 again makes both running pairs forbidden.
    // Nothing has moved, so the exits come from the layer rules alone.
    foe->layer = 9;
    Physics2D::IgnoreLayerCollision(8, 9);
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"s.TriggerExit Friend", "s.TriggerExit Foe"}));
}

// The settings are engine state: what one engine set is gone with it.
TEST(PhysicsSettingsTest, AFreshEngineStartsFromTheDefaults) {
    {
        Engine first;
        first.Add<PhysicsSystem>();
        Physics2D::IgnoreLayerCollision(8, 9);
        Physics2D::SetGravity({0, -10});
        ASSERT_TRUE(Physics2D::GetIgnoreLayerCollision(8, 9)) << "a write reaches the engine's physics";
    }
    Engine second;
    second.Add<PhysicsSystem>();
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 9));
    EXPECT_TRUE(Physics2D::gravity() == Vec2(0, 0));
}

TEST(PhysicsSettingsTest, AGravityNoFloatHoldsIsRefusedWithOneLine) {
    Engine engine;
    engine.Add<PhysicsSystem>();
    Physics2D::SetGravity({0, -10});
    LogCapture log;
    // The JSON number -1e39 fits a double but exceeds the float range of about 3.4e38. The whole
    // vector is refused, the gravity set before stays, and exactly one line is logged.
    Physics2D::ApplySettings(nlohmann::json::parse(R"({"gravity": [0, -1e39]})"), "physics.json");
    EXPECT_TRUE(Physics2D::gravity() == Vec2(0, -10));
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("physics.json: \"gravity\" must be [x, y]")) << log.Joined();
}

TEST_F(TriggerTest, DestroyedShotHitsOnlyOnceEvenInsideTwoEnemies) {
    GameObject* shot = Make("Shot", {0, 0});
    Circle(shot, 0.1f, true);
    AddProbe(shot, "s")->destroyOnEnter = true;
    for (const char* name : {"E1", "E2"}) {
        GameObject* e = Make(name, {0.05f, 0});
        Circle(e, 0.3f, false);
        AddProbe(e, name);
    }
    Steps(1);
    // The shot's probe asks for its destruction inside the first enter. E1's own enter is
    // therefore dropped, and so is its exit, and the pair with E2 is never reported.
    EXPECT_EQ(Calls(), (Strings{"s.TriggerEnter E1", "s.TriggerExit E1"}))
        << "calls stop once Destroy is asked for; exits reach only the sides that entered";
}

TEST_F(TriggerTest, DisablingTheOtherColliderInsideAnEnterEndsThatPairAtOnce) {
    GameObject* item = Make("Item", {0, 0});
    Circle(item, 0.3f, true);
    AddProbe(item, "item");
    GameObject* ship = Make("Ship", {0, 0});
    Circle(ship, 0.3f, false);
    // The ship's probe logs its enter and then disables Item's collider. Both enters are already
    // out by then, so both sides get an exit, and the second step adds nothing.
    AddProbe(ship, "ship")->disableOtherOnEnter = true;
    Steps(2);
    EXPECT_EQ(Calls(), (Strings{"item.TriggerEnter Ship", "ship.TriggerEnter Item", "item.TriggerExit Ship",
                                "ship.TriggerExit Item"}));
}

TEST_F(TriggerTest, BulletTriggerMeetsWhatItCrossedBetweenSteps) {
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet);
        Calls().clear();
        GameObject* wall = Make("Wall", {0, 0});
        Box(wall, {0.1f, 2}, false);
        GameObject* shot = Make("Shot", {-1, 0});
        Circle(shot, 0.05f, true);
        // The shot stands at -1, 1, 3 and 5 at the ends of the steps, while the wall reaches only
        // from -0.05 to 0.05.
        Rigidbody2D* rb = Body(shot, RigidbodyType2D::Kinematic, {100, 0}); // 2 units a step
        rb->isBullet = bullet;
        AddProbe(shot, "s");
        Steps(3);
        if (bullet) {
            // There is no stay, because the shot is already past the wall when the step that
            // crossed it ends.
            EXPECT_EQ(Calls(), (Strings{"s.TriggerEnter Wall", "s.TriggerExit Wall"}));
        } else {
            EXPECT_TRUE(Calls().empty());
        }
        engine.Destroy(wall);
        engine.Destroy(shot);
        Steps(1);
    }
}

TEST_F(TriggerTest, CallsFollowWhatTheClassesDeclareAsComponentsComeAndGo) {
    // The callbacks bits say which calls a class declares. EnterOnly has the enter bit although
    // its method is private, and the plain Component base has no stay bit.
    EXPECT_TRUE(EnterOnly::StaticType().callbacks & kCallTriggerEnter2D);
    EXPECT_FALSE(Component::StaticType().callbacks & kCallTriggerStay2D);
    GameObject* zone = Make("Zone", {0, 0});
    Box(zone, {1, 1}, false);
    GameObject* shot = Make("Shot", {0.2f, 0});
    Circle(shot, 0.25f, true);
    engine.AddComponent(*shot, std::make_unique<EnterOnly>());
    // The enter comes in the first step; the second would be a stay, for which there is no
    // receiver.
    Steps(2);
    EXPECT_EQ(Calls(), (Strings{"enterOnly.TriggerEnter Zone"})) << "nobody here receives stays";
    Calls().clear();

    auto p = std::make_unique<InheritedProbe>();
    p->label = "late";
    // The new probe joins a pair that has already begun, so it gets stays from now on but no enter
    // made up for it.
    Component* late = engine.AddComponent(*zone, std::move(p));
    Steps(1);
    EXPECT_EQ(Calls(), (Strings{"late.TriggerStay Shot"})) << "a stay receiver added while overlapping gets the stays";
    Calls().clear();
    // The stay receiver goes away while the overlap goes on, and from the moment Destroy is asked
    // for it gets no more stays.
    engine.Destroy(late);
    Steps(2);
    EXPECT_TRUE(Calls().empty());
    shot->transform().SetPosition({3, 0, 0});
    Steps(1);
    // The pair does end here, but EnterOnly declares no exit and the probe on the zone is gone.
    EXPECT_TRUE(Calls().empty()) << "no exit receivers left";
}

} // namespace
