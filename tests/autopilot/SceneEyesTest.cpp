/*
 * Builds small scenes by hand and checks what SceneEyes::Look writes into a PilotView. Which list
 * an object lands in, if any, depends on its tag, layer and collider. Speeds come from how far an
 * object moved since the previous call, so a speed needs two calls on the same SceneEyes. Each
 * call refills the view's lists instead of adding to them.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/GameObject.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "tools/autopilot/SceneEyes.h"

using namespace platform;
using autopilot::PilotView;
using autopilot::SceneEyes;

namespace {

class SceneEyesTest : public testing_support::EngineTest {
protected:
    SceneEyesTest() { engine.Add<PhysicsSystem>(); }

    GameObject* Make(const char* name, const char* tag, int layer, Vec3 at) {
        GameObject* o = engine.CreateObject(name);
        if (tag) o->SetTag(tag);
        o->layer = layer;
        o->transform().SetPosition(at);
        return o;
    }
};

TEST_F(SceneEyesTest, SeesTheShipEnemiesTheirShotsAndItemsWithTheirSpeeds) {
    Make("Ship", "Player", 8, {0, -3, 0})->AddComponent<CircleCollider2D>()->radius = 0.45f;
    GameObject* enemy = Make("Chaser", "Enemy", 10, {2, 1, 0});
    enemy->AddComponent<CircleCollider2D>()->radius = 0.36f;
    GameObject* shot = Make("Needle", nullptr, 11, {-1, 0, 0});
    shot->AddComponent<BoxCollider2D>()->size = {0.38f, 0.12f};
    Make("Health", "Magnet", 0, {3, -2, 0});
    Make("Laser", nullptr, 9, {0, -2, 0})->AddComponent<BoxCollider2D>(); // the player's own shot
    Make("Spark", nullptr, 11, {0, 0, 0});                                 // an effect on the layer, no collider
    Frames(1);

    SceneEyes eyes;
    PilotView view;
    // The first look gives the starting positions from which the second one measures speeds.
    ASSERT_TRUE(eyes.Look(kFrame, view));
    enemy->transform().SetPosition({1.9f, 0.98f, 0});
    shot->transform().SetPosition({-1, -0.13f, 0});
    Frames(1);
    ASSERT_TRUE(eyes.Look(kFrame, view));

    EXPECT_EQ(view.ship, Vec2(0, -3));
    EXPECT_NEAR(view.shipRadius, 0.45f, 1e-4f);
    ASSERT_EQ(view.enemies.size(), 1u);
    // The moves of -0.1 and -0.02 come out as -5 and -1, which makes a frame 0.02 s.
    EXPECT_NEAR(view.enemies[0].velocity.x, -5, 1e-3f);
    EXPECT_NEAR(view.enemies[0].velocity.y, -1, 1e-3f);
    EXPECT_NEAR(view.enemies[0].radius, 0.36f, 1e-4f);
    ASSERT_EQ(view.shots.size(), 1u) << "only what can hit the ship";
    EXPECT_NEAR(view.shots[0].velocity.y, -6.5f, 1e-3f);
    // Half of the box's longer side: 0.38 / 2.
    EXPECT_NEAR(view.shots[0].radius, 0.19f, 1e-4f);
    ASSERT_EQ(view.items.size(), 1u);
    EXPECT_EQ(view.items[0].velocity, Vec2(0, 0));
}

TEST_F(SceneEyesTest, ANewcomerHasNoSpeedYetAndNoShipMeansNothingToSee) {
    SceneEyes eyes;
    PilotView view;
    EXPECT_FALSE(eyes.Look(kFrame, view));
    Make("Ship", "Player", 8, {0, 0, 0});
    // This look has the ship but not yet the enemy, so the next one finds no earlier position for
    // it and must report zero speed, not a jump from somewhere else.
    ASSERT_TRUE(eyes.Look(kFrame, view));
    Make("Kamikaze", "Enemy", 10, {5, 5, 0});
    ASSERT_TRUE(eyes.Look(kFrame, view));
    ASSERT_EQ(view.enemies.size(), 1u);
    EXPECT_EQ(view.enemies[0].velocity, Vec2(0, 0));
    EXPECT_NEAR(view.enemies[0].radius, 0.5f, 1e-4f) << "no collider: a fallback size";
}

} // namespace
