/*
 * Drives solid 2D colliders and rigidbodies through whole physics steps and checks the contact
 * calls, the poses written back to the objects, and how body settings, copies and scene data reach
 * the physics world. Objects are built with the fixture's helpers, frames run through Steps, and
 * the list behind Calls shows who was called, in which order. No gravity acts unless a test sets
 * it. The tests that loop over two variants in one engine destroy their objects and run one more
 * step before the next pass, because destruction takes effect at the end of a frame.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "platform/GameObject.h"
#include "platform/SceneData.h"
#include "platform/physics/PhysicsComponents.h"

using namespace platform;
using namespace physics_test;

namespace {

class ContactTest : public PhysicsTest {};

TEST_F(ContactTest, BodyHittingAWallGetsEnterWithTheOtherSideAndExitWhenItLeaves) {
    GameObject* wall = Make("Wall", {2, 0});
    Box(wall, {1, 4}, false);
    Probe* wallProbe = AddProbe(wall, "wall");
    GameObject* ball = Make("Ball", {0, 0});
    Circle(ball, 0.25f, false);
    Rigidbody2D* rb = Body(ball, RigidbodyType2D::Dynamic, {5, 0});
    Probe* ballProbe = AddProbe(ball, "ball");
    // The ball covers 5 * 0.02 = 0.1 units a step and has 1.25 to go before it touches, so contact
    // comes at about step 13 and the remaining steps show that no second enter follows.
    Steps(30);
    EXPECT_EQ(Calls(), (Strings{"wall.CollisionEnter Ball", "ball.CollisionEnter Wall"}))
        << "the collider enabled first is called first";
    // The wall's left face is at 2 - 0.5 = 1.5, and the ball's radius of 0.25 keeps its centre at
    // 1.25.
    EXPECT_NEAR(ball->transform().position().x, 1.25f, 0.02f) << "the pose is written back; the wall stops it";

    // The fields are seen from the receiver: collider, gameObject and rigidbody belong to the
    // other side, while the names starting with "other" belong to the receiver itself.
    const Collision2D& c = ballProbe->lastCollision;
    EXPECT_EQ(c.gameObject, wall);
    EXPECT_EQ(c.collider, wall->GetComponent<Collider2D>());
    EXPECT_EQ(c.otherCollider, ball->GetComponent<Collider2D>());
    EXPECT_EQ(c.rigidbody, nullptr) << "the wall acts as static";
    EXPECT_EQ(c.otherRigidbody, rb);
    ASSERT_GE(c.contactCount, 1);
    EXPECT_NEAR(c.contacts[0].point.x, 1.5f, 0.05f);
    EXPECT_NEAR(c.contacts[0].normal.x, 1.0f, 1e-3f) << "from the receiver towards the other";
    // The ball receives this, so the value is the wall's 0 minus its own 5. The wall's probe below
    // gets the same numbers with the sign turned.
    EXPECT_NEAR(c.relativeVelocity.x, -5.0f, 0.2f) << "the other's velocity minus the receiver's, as they met";
    EXPECT_NEAR(wallProbe->lastCollision.contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(wallProbe->lastCollision.relativeVelocity.x, 5.0f, 0.2f);
    EXPECT_EQ(wallProbe->lastCollision.rigidbody, rb);

    Calls().clear();
    rb->SetVelocity({-5, 0});
    Steps(5);
    EXPECT_EQ(Calls(), (Strings{"wall.CollisionExit Ball", "ball.CollisionExit Wall"}));
}

TEST_F(ContactTest, KinematicBodyPushesADynamicOneThatAppearsLater) {
    GameObject* paddle = Make("Paddle", {-2, 0});
    Box(paddle, {0.5f, 2}, false);
    Body(paddle, RigidbodyType2D::Kinematic, {2, 0});
    AddProbe(paddle, "paddle");
    Steps(10); // alone in the world: moved without Box2D
    // Ten steps of 2 * 0.02 = 0.04 bring the paddle from -2 to -1.6.
    EXPECT_NEAR(paddle->transform().position().x, -1.6f, 1e-4f);
    GameObject* ball = Make("Ball", {0, 0});
    Circle(ball, 0.25f, false);
    Body(ball, RigidbodyType2D::Dynamic);
    // After 60 more steps the paddle's centre is at 0.8 and its front face at 1.05, so a ball that
    // was really pushed is well beyond 0.5. The ball has no probe, hence the single call expected.
    Steps(60);
    EXPECT_EQ(Calls(), (Strings{"paddle.CollisionEnter Ball"}));
    EXPECT_GT(ball->transform().position().x, 0.5f) << "pushed along";
}

// The paddle is moved by us while nothing it can meet is dynamic; a ball that changes to a layer it
// meets, or a body that turns dynamic, hands it back to Box2D at the next step.
TEST_F(ContactTest, APaddleMeetsWhatChangesIntoItsReach) {
    // The matrix entry holds for both passes. In the layer pass the ball starts on the ignored
    // layer 4. In the type pass both are on layer 3, but a kinematic and a static body do not
    // collide.
    Physics2D::IgnoreLayerCollision(3, 4);
    for (bool byLayer : {true, false}) {
        SCOPED_TRACE(byLayer ? "layer" : "type");
        Calls().clear();
        GameObject* paddle = Make("Paddle", {-2, 0});
        paddle->layer = 3;
        Box(paddle, {0.5f, 2}, false);
        Body(paddle, RigidbodyType2D::Kinematic, {2, 0});
        AddProbe(paddle, "paddle");
        GameObject* ball = Make("Ball", {0, 0});
        ball->layer = byLayer ? 4 : 3;
        Circle(ball, 0.25f, false);
        Rigidbody2D* rb = Body(ball, byLayer ? RigidbodyType2D::Dynamic : RigidbodyType2D::Static);
        // These steps run before the change, so the paddle has already been handled as having
        // nothing to meet when the ball's layer or type is written. The plain field write must be
        // noticed by the next step without any further call.
        Steps(2);
        if (byLayer) ball->layer = 3;
        else rb->bodyType = RigidbodyType2D::Dynamic;
        Steps(60);
        EXPECT_EQ(Calls(), (Strings{"paddle.CollisionEnter Ball"}));
        EXPECT_GT(ball->transform().position().x, 0.5f) << "pushed along";
        engine.Destroy(paddle);
        engine.Destroy(ball);
        Steps(1);
    }
}

TEST_F(ContactTest, DisablingASolidColliderEndsItsContactAtOnce) {
    GameObject* floor = Make("Floor", {0, 0});
    BoxCollider2D* box = Box(floor, {10, 1}, false);
    AddProbe(floor, "floor");
    GameObject* crate = Make("Crate", {0, 0.9f});
    // Floor and crate are both 1 high, so their centres touch at a distance of 1. At 0.9 they
    // overlap from the start and the enter comes within the five steps.
    Box(crate, {1, 1}, false);
    Body(crate, RigidbodyType2D::Dynamic, {0, -1});
    Steps(5);
    ASSERT_EQ(Calls(), (Strings{"floor.CollisionEnter Crate"}));
    Calls().clear();
    box->SetEnabled(false);
    // No step runs between SetEnabled and this check: the exit is delivered inside the call. The
    // steps afterwards must not report it a second time.
    EXPECT_EQ(Calls(), (Strings{"floor.CollisionExit Crate"}));
    Calls().clear();
    Steps(3);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored);
        // The engine outlives the loop pass, so settings are put back to their defaults before the
        // pass decides whether to ignore the pair.
        Physics2D::ResetSettings();
        Calls().clear();
        if (ignored) Physics2D::IgnoreLayerCollision(3, 4);
        GameObject* a = Make("A", {-1, 0});
        a->layer = 3;
        Circle(a, 0.25f, false);
        Body(a, RigidbodyType2D::Dynamic, {4, 0});
        AddProbe(a, "a");
        GameObject* b = Make("B", {1, 0});
        b->layer = 4;
        Circle(b, 0.25f, false);
        Body(b, RigidbodyType2D::Dynamic, {-4, 0});
        // The circles close in at 8 units a second, 0.16 a step, over a gap of 1.5, and so meet
        // after about ten steps. If they pass through, A ends at -1 + 4 * 0.8 = 2.2.
        Steps(40);
        if (ignored) {
            EXPECT_TRUE(Calls().empty());
            EXPECT_GT(a->transform().position().x, 1.0f) << "passed through";
        } else {
            EXPECT_FALSE(Calls().empty());
            // Just the first call is compared, so this does not depend on what the bounce leads to
            // later.
            EXPECT_EQ(Calls().front(), "a.CollisionEnter B");
            EXPECT_LT(a->transform().position().x, 0.0f);
        }
        engine.Destroy(a);
        engine.Destroy(b);
        Steps(1);
    }
}

TEST_F(ContactTest, BulletFlagStopsAFastBodyTunnellingThroughAThinMovingOne) {
    for (bool bullet : {false, true}) {
        SCOPED_TRACE(bullet);
        Calls().clear();
        GameObject* plate = Make("Plate", {0, 0});
        Box(plate, {0.05f, 3}, false);
        // The plate is dynamic on purpose: Box2D sweeps dynamic bodies against static ones even
        // without the bullet flag, which would hide the difference. The large mass keeps the hit
        // from moving the plate much.
        Body(plate, RigidbodyType2D::Dynamic)->mass = 1000;
        GameObject* shot = Make("Shot", {-1.3f, 0});
        Circle(shot, 0.05f, false);
        Body(shot, RigidbodyType2D::Dynamic, {100, 0})->isBullet = bullet; // 2 units a step: over the plate
        AddProbe(shot, "shot");
        // Without the flag the shot stands at -1.3, 0.7 and 2.7 on successive steps, and at none
        // of them does it touch the plate, which reaches from -0.025 to 0.025.
        Steps(3);
        if (bullet) {
            EXPECT_EQ(Calls(), (Strings{"shot.CollisionEnter Plate"}));
            EXPECT_LT(shot->transform().position().x, 0.0f);
        } else {
            EXPECT_TRUE(Calls().empty());
            EXPECT_GT(shot->transform().position().x, 1.0f);
        }
        engine.Destroy(plate);
        engine.Destroy(shot);
        Steps(1);
    }
}

TEST_F(ContactTest, BodiesMoveTheirObjectAndGameCodeTeleportsThem) {
    GameObject* ship = Make("Ship", {1, 2}, 5);
    Circle(ship, 0.5f, false);
    Rigidbody2D* rb = Body(ship, RigidbodyType2D::Kinematic, {10, 0});
    rb->SetAngularVelocity(90);
    GameObject* turret = engine.CreateObject("Turret", &ship->transform());
    turret->transform().SetLocalPosition({1, 0, 0});
    CircleCollider2D* turretCollider = Circle(turret, 0.2f, false);
    Steps(50); // one second
    Vec3 p = ship->transform().position();
    EXPECT_NEAR(p.x, 11, 1e-3f);
    EXPECT_NEAR(p.y, 2, 1e-4f);
    EXPECT_EQ(p.z, 5) << "z is the game's";
    EXPECT_NEAR(ship->transform().eulerAngles().z, 90, 1e-2f);
    EXPECT_NEAR(rb->rotation(), 90, 1e-2f);
    EXPECT_EQ(turretCollider->attachedRigidbody(), rb) << "a child's collider moves with the parent's body";
    // The turret has no Rigidbody2D, so its collider hangs on the ship's body and adds none of its
    // own.
    EXPECT_EQ(System().Box2DBodyCount(), 1);
    Bounds2D tb = turretCollider->bounds();
    EXPECT_NEAR(tb.center().x, 11, 1e-2f);
    // The turret sits at local (1, 0). Turned by 90 degrees that becomes (0, 1), which added to
    // the ship at (11, 2) gives (11, 3).
    EXPECT_NEAR(tb.center().y, 3, 1e-2f);

    ship->transform().SetPosition({-3, -3, 5});
    Steps(1);
    // Velocity is in world axes: the ship has turned by 90 degrees and still moves 10 * 0.02 = 0.2
    // along x.
    EXPECT_NEAR(rb->position().x, -3 + 0.2f, 1e-3f) << "teleported, then moved one step";
    EXPECT_NEAR(rb->velocity().x, 10, 1e-4f);
}

TEST_F(ContactTest, SettingsAndForcesApplyToTheBody) {
    Physics2D::SetGravity({0, -10});
    GameObject* rock = Make("Rock", {0, 0});
    Circle(rock, 0.5f, false);
    Rigidbody2D* rb = Body(rock, RigidbodyType2D::Dynamic);
    rb->gravityScale = 0.5f;
    Steps(50);
    // Gravity -10 times scale 0.5 over one second gives -5.
    EXPECT_NEAR(rb->velocity().y, -5, 0.05f);
    // Gravity is switched off so that the velocities below come from the impulses and drag alone.
    Physics2D::SetGravity({0, 0});
    rb->SetVelocity({});
    rb->mass = 2;
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 4, 1e-4f) << "mass applies from the next step only, impulse acts now";
    // This step brings the new mass into effect. The same impulse of 4 then changes the velocity
    // by 4 / 2 = 2 instead of 4.
    Steps(1);
    rb->SetVelocity({});
    rb->AddForce({4, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-4f);
    rb->SetVelocity({});
    rb->drag = 1;
    rb->SetVelocity({10, 0});
    Steps(1);
    // Drag divides the velocity by 1 + drag * step, here 10 / 1.02 = 9.804, rather than
    // subtracting a fixed part.
    EXPECT_NEAR(rb->velocity().x, 10 / (1 + 0.02f), 1e-3f);
    rb->bodyType = RigidbodyType2D::Static;
    Steps(1);
    EXPECT_EQ(rb->velocity().x, 0);
}

TEST_F(ContactTest, CopiesGetTheirOwnPlaceInTheWorld) {
    GameObject* enemy = Make("Enemy", {0, 0});
    Circle(enemy, 0.5f, true);
    Body(enemy, RigidbodyType2D::Kinematic);
    Steps(1);
    GameObject* copy = engine.Instantiate(*enemy, Vec3{5, 0, 0}, Quat{});
    // The copy is counted right after Instantiate, with no step in between, whereas the destroyed
    // original leaves the counts after the frame has run.
    EXPECT_EQ(System().ColliderCount(), 2);
    EXPECT_EQ(System().BodyCount(), 2);
    engine.Destroy(enemy);
    Steps(1);
    EXPECT_EQ(System().ColliderCount(), 1);
    // The copied collider must find the body on its own object and not keep pointing at the one it
    // was copied from.
    EXPECT_EQ(copy->GetComponent<Collider2D>()->attachedRigidbody(), copy->GetComponent<Rigidbody2D>());
}

TEST_F(ContactTest, SceneFilesNameTheComponentsAndTheirFields) {
    // The scene text names components by type, so the physics types are registered before it is
    // loaded.
    RegisterPhysicsComponents();
    engine.LoadSceneData(ParseSceneText(R"({"objects": [
        {"name": "Ship", "layer": 9, "components": [
            {"type": "Rigidbody2D", "fields": {"bodyType": 1, "gravityScale": 0, "isBullet": true, "drag": 2}},
            {"type": "BoxCollider2D", "fields": {"size": [2, 3], "offset": [0.5, 0], "isTrigger": true}},
            {"type": "CircleCollider2D", "fields": {"radius": 0.75}},
            {"type": "PolygonCollider2D", "fields": {"points": [[0, 0], [1, 0], [0, 1]]}},
            {"type": "BoxCollider3D", "fields": {"center": [0, 1, 0], "size": [4, 2, 1], "isTrigger": true}}]}
    ]})", "test.json", "PhysicsScene"));
    // One frame with no elapsed time is run before the scene's objects are looked up.
    engine.Step(0.0f);
    GameObject* ship = engine.Find("Ship");
    ASSERT_NE(ship, nullptr);
    auto* rb = ship->GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->isBullet);
    EXPECT_EQ(rb->drag, 2);
    auto* box = ship->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box->size, (Vec2{2, 3}));
    EXPECT_EQ(box->offset, (Vec2{0.5f, 0}));
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(ship->GetComponent<CircleCollider2D>()->radius, 0.75f);
    EXPECT_EQ(ship->GetComponent<PolygonCollider2D>()->points.size(), 3u);
    auto* box3 = ship->GetComponent<BoxCollider3D>();
    EXPECT_EQ(box3->size, (Vec3{4, 2, 1}));
    EXPECT_TRUE(box3->isTrigger);
    // The three 2D colliders are counted here; the BoxCollider3D on the same object is not.
    EXPECT_EQ(System().ColliderCount(), 3);
}

} // namespace
