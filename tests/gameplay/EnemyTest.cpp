// Enemies: movement (chase, straight, waypoints), shield then health, contact, drops, score, nested parts.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "generated/RegisterFolders.h"
#include "gameplay/GameplayComponents.h"
#include "gameplay/ZARWeapon.h"
#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARNestedCollider.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using ZAR::ZAREnemy;
using ZAR::ZARNestedCollider;

namespace {

// The ship's and the game controller's side of the enemy's messages.
class Receiver : public Component {
    NR_COMPONENT(Receiver, Component)
public:
    std::vector<float> health;
    std::vector<int> scores;
    void ChangeHealth(float v) { health.push_back(v); }
    void AddScore(int s) { scores.push_back(s); }
};
// SendMessage finds a method by the string bound here, not by its C++ name, so these strings must
// match the ones the enemy sends.
void Receiver::Reflect(TypeBuilder<Receiver>& b) {
    b.Message<&Receiver::ChangeHealth>("ChangeHealth").Message<&Receiver::AddScore>("AddScore");
}

// Fifty frames make one second. The frame counts in the tests are worked out from this step, so a
// change here shifts distances and deadlines alike.
constexpr float kFrame = 0.02f;

// Each test gets its own engine, ship, controller and template directory. Tests set an enemy's
// fields after MakeEnemy and before the first Frames call, because some of them, such as
// itemDrops, are turned into run-time state during that frame.
class EnemyTest : public ::testing::Test {
protected:
    EnemyTest() {
        Random::Seed(11);
        RegisterGameplayComponents();
        ComponentRegistry::Register<Receiver>();
        root = std::filesystem::temp_directory_path() /
               ("nr_enemy_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "templates");
        engine.SetAssetRoot(root);
        // Each template carries a pose of its own, (1, 2, 0.5) turned by 40 degrees, so a test can
        // tell whether an effect kept the template's pose or was placed by the enemy. The shared
        // Item tag is what CountItems searches for.
        for (const char* n : {"Gem", "Coin", "Boom", "Spark", "Glow"})
            std::ofstream(root / "templates" / (std::string(n) + ".json"))
                << R"({"object": {"name": ")" << n << R"(", "tag": "Item", "position": [1, 2, 0.5], "rotation": [0, 0, 40]}})";
        player = engine.CreateObject("Ship");
        player->SetTag("Player");
        ship = player->AddComponent<Receiver>();
        GameObject* gc = engine.CreateObject("GameController");
        gc->SetTag("GameController");
        controller = gc->AddComponent<Receiver>();
    }
    ~EnemyTest() override { std::filesystem::remove_all(root); }

    // Returns an enemy that has not run a frame yet. Knockback is off so that a contact does not
    // shift the positions other tests measure; the knockback test turns it on again.
    ZAREnemy* MakeEnemy(Vec3 at) {
        GameObject* o = engine.CreateObject("Enemy");
        o->SetTag("Enemy");
        o->transform().SetPosition(at);
        auto* e = o->AddComponent<ZAREnemy>();
        e->shouldBackUpWhenHit = false;
        return e;
    }
    // Calls the collision handler directly with just the other object filled in, so a contact
    // needs neither colliders nor overlapping positions.
    void Touch(ZAREnemy* e, GameObject* other) {
        Collision2D c;
        c.gameObject = other;
        e->OnCollisionEnter2D(c);
    }
    int CountItems(const std::string& prefix) {
        std::vector<GameObject*> items;
        engine.FindGameObjectsWithTag("Item", items);
        int n = 0;
        for (GameObject* i : items) n += i->name.rfind(prefix, 0) == 0;
        return n;
    }
    void Frames(int n) { engine.Run(n, kFrame); }

    Engine engine;
    std::filesystem::path root;
    GameObject* player;
    Receiver* ship;
    Receiver* controller;
};

TEST_F(EnemyTest, TheShieldTakesAWholeHitAndOnlyTheNextReachesHealth) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    Frames(1);
    EXPECT_FLOAT_EQ(e->healthMax, 100.0f);
    EXPECT_FLOAT_EQ(e->shieldMax, 10.0f);
    // The shield stands at 10, so it takes all 15 points and ends at 10 - 15 = -5.
    e->gameObject().SendMessage("DamageShield", MessageArg(15.0f));
    EXPECT_FLOAT_EQ(e->shield, -5.0f);
    EXPECT_FLOAT_EQ(e->health, 100.0f) << "the excess does not reach health";
    // With the shield below zero the same message goes to health instead: 100 - 15 = 85, and the
    // shield stays at -5.
    e->gameObject().SendMessage("DamageShield", MessageArg(15.0f));
    EXPECT_FLOAT_EQ(e->shield, -5.0f);
    EXPECT_FLOAT_EQ(e->health, 85.0f);
    e->gameObject().SendMessage("ChangeHealth", MessageArg(50.0f));
    EXPECT_FLOAT_EQ(e->health, 100.0f) << "healing stops at the maximum";
}

// chaseRange.x is the distance that starts a chase and chaseRange.y the one that ends it, so the 6
// units of the first step lie between the two and must not start one.
TEST_F(EnemyTest, ChasingStartsInsideTheNearRangeAndStopsBeyondTheFarOne) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->chaseRange = {5, 8};
    e->speed = 1;
    player->transform().SetPosition({6, 0, 0});
    Frames(20);
    EXPECT_FALSE(e->isChasing);
    EXPECT_EQ(e->transform().position(), (Vec3{0, 0, 0})) << "6 units away it waits";

    player->transform().SetPosition({4, 0, 0});
    Frames(10);
    EXPECT_TRUE(e->isChasing);
    EXPECT_NEAR(e->transform().position().x, 0.2f, 1e-4f);

    // The enemy has reached x = 0.2, so the ship is put at 8.3 to be 8.1 away, just past the far
    // limit; at 8.1 the gap would be 7.9, still inside it.
    player->transform().SetPosition({8.3f, 0, 0});
    Frames(1);
    EXPECT_FALSE(e->isChasing) << "beyond 8 it stops";
    const Vec3 p = e->transform().position();
    Frames(10);
    EXPECT_EQ(e->transform().position(), p);
}

TEST_F(EnemyTest, WithoutChasingItFliesStraightAlongItsStartHeading) {
    struct Case {
        const char* name;
        bool lookAtTarget;
        Vec2 direction;
    };
    const Case cases[] = {{"no look: along +x", false, {1, 0}}, {"look: towards the target at start", true, {0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player->transform().SetPosition({0, 5, 0});
        ZAREnemy* e = MakeEnemy({0, 0, 0});
        e->chaseTarget = false;
        e->lookAtTarget = c.lookAtTarget;
        e->speed = 2;
        // The first frame fixes the heading, so the target may move only after it.
        Frames(1);
        player->transform().SetPosition({-5, -5, 0}); // later moves of the target change nothing
        // 1 + 49 frames make one second, which at speed 2 gives 2 units along the heading.
        Frames(49);
        const Vec3 p = e->transform().position();
        EXPECT_NEAR(p.x, c.direction.x * 2.0f, 1e-3f);
        EXPECT_NEAR(p.y, c.direction.y * 2.0f, 1e-3f);
        engine.Destroy(&e->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, RollFollowsTheSidewaysOffsetFromTheAimPoint) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->speed = 1;
    player->transform().SetPosition({0, -10, 0});
    Frames(1);
    const Vec3 p = e->transform().position();
    EXPECT_NEAR(e->transform().eulerAngles().z, 0.0f, 1e-3f);
    player->transform().SetPosition({-4, -10, 0});
    Frames(1);
    // Roll is three degrees for each unit of sideways offset. The enemy is still near x = 0 and
    // the aim point lies at -4, so about 4 * 3 = 12 degrees come out.
    const float roll = (e->transform().position().x - -4.0f) * 3.0f;
    EXPECT_GT(e->transform().position().x, p.x - 1);
    EXPECT_NEAR(e->transform().eulerAngles().z, roll, 1e-2f);
}

TEST_F(EnemyTest, ALostTargetLeavesTheEnemyStandingEvenOnWaypoints) {
    for (bool waypoints : {false, true}) {
        SCOPED_TRACE(waypoints ? "waypoints" : "chasing");
        GameObject* t = engine.CreateObject("Decoy");
        t->SetTag("Decoy");
        t->transform().SetPosition({3, 3, 0});
        ZAREnemy* e = MakeEnemy({0, 0, 0});
        e->targetTag = "Decoy";
        e->randomWaypoint = waypoints;
        Frames(5);
        // Without proof that the enemy was moving, the standstill checked below could pass for an
        // enemy that never flew at all.
        ASSERT_NE(e->transform().position(), (Vec3{0, 0, 0}));
        engine.Destroy(t);
        Frames(1);
        const Vec3 p = e->transform().position();
        Frames(30);
        EXPECT_EQ(e->transform().position(), p);
        engine.Destroy(&e->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, WaypointsAreDrawnWithWidthAndHeightAsExtentsAndRenewedOnTime) {
    ZAREnemy* e = MakeEnemy({-4, -2, 0});
    e->randomWaypoint = true;
    e->waypointTime = 0.1f;
    e->speed = 0.5f;
    Frames(1);
    Vec3 last = e->currentWaypoint;
    int changes = 0;
    for (int i = 0; i < 600; ++i) {
        // A frame covers 0.5 * 0.02 = 0.01 units. Within 0.05 of the waypoint the enemy may arrive
        // or step past it, so the distance need not shrink there and the check is left out.
        const float before = Vec3::Distance(e->transform().position(), e->currentWaypoint);
        const Vec3 w = e->currentWaypoint;
        Frames(1);
        if (e->currentWaypoint != last) {
            ++changes;
            last = e->currentWaypoint;
        } else if (before > 0.05f) {
            EXPECT_LT(Vec3::Distance(e->transform().position(), w), before) << "it heads for its waypoint";
        }
        // The enemy starts at (-4, -2), the centre of this box, which reaches 4 units to each side
        // and 2 up and down.
        EXPECT_GE(w.x, -8.0f);
        EXPECT_LE(w.x, 0.0f);
        EXPECT_GE(w.y, -4.0f);
        EXPECT_LE(w.y, 0.0f);
        EXPECT_EQ(w.z, 0.0f);
    }
    // Five frames make 0.1 s, which does not exceed waypointTime yet; the sixth does, so 600
    // frames give about 100 changes. Renewal on just reaching the time would give 120 and fail.
    EXPECT_NEAR(changes, 600 / 6, 10) << "a new one once the count exceeds the waypoint time";
}

TEST_F(EnemyTest, AContactHurtsTheTargetThenPushesTheEnemyBackAgainstItsHeading) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->shouldBackUpWhenHit = true;
    e->meleeDamage = 7;
    player->transform().SetPosition({3, 0, 0});
    Frames(1); // heading +x now
    const float x0 = e->transform().position().x;
    GameObject* rock = engine.CreateObject("Rock");
    Touch(e, rock);
    EXPECT_TRUE(ship->health.empty()) << "only the target tag is a victim";
    EXPECT_FALSE(e->isPushed);

    Touch(e, player);
    ASSERT_EQ(ship->health, (std::vector<float>{-7.0f}));
    EXPECT_TRUE(e->isPushed);
    // Touch has just started the push; the frames carry it out. After 0.1 s of its 0.3 s more than
    // 0.5 of the 1.5 units must be covered.
    Frames(5);
    EXPECT_TRUE(e->isPushed);
    EXPECT_LT(e->transform().position().x, x0 - 0.5f) << "knocked back towards x0 - 1.5";
    Frames(12);
    EXPECT_FALSE(e->isPushed) << "over after 0.3 s";
    EXPECT_GT(e->transform().position().x, x0 - 1.5f);
}

TEST_F(EnemyTest, AOneHitEnemyDealsItsDamageThenDiesGivesScoreAndGoes) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->oneHitMelee = true;
    e->score = 250;
    e->removeDeadTime = 0.5f;
    Frames(1);
    ObjectRef obj(e->gameObject());
    Touch(e, player);
    EXPECT_EQ(ship->health, (std::vector<float>{-1.0f}));
    EXPECT_TRUE(e->isDead);
    EXPECT_EQ(controller->scores, (std::vector<int>{250}));
    // 24 frames are 0.48 s, just short of removeDeadTime; two more make 0.52 s.
    Frames(24);
    EXPECT_TRUE(obj) << "removed only after removeDeadTime";
    Frames(2);
    EXPECT_FALSE(obj);
}

TEST_F(EnemyTest, ScoreZeroSendsNoScore) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->score = 0;
    Frames(1);
    // ChangeHealth is a sequence, and StartSequence runs it at once as far as its first wait. This
    // enemy has no body to flash, so the death is complete on return, without a frame. The hit
    // bypasses the shield, which is still at 10.
    e->StartSequence(e->ChangeHealth(-1000));
    EXPECT_TRUE(e->isDead);
    EXPECT_TRUE(controller->scores.empty());
}

TEST_F(EnemyTest, TheMeleeEffectSitsMidwayToTheTargetOrAtTheEnemyOnceTheTargetIsGone) {
    ZAREnemy* e = MakeEnemy({2, 0, 0});
    e->meleeEffect = TemplateRef("Spark");
    e->chaseTarget = false;
    // Standing still keeps the enemy at (2, 0), so the midpoint to (4, 2) is exactly (3, 1).
    e->speed = 0;
    player->transform().SetPosition({4, 2, 0});
    Frames(1);
    Touch(e, player);
    GameObject* fx = engine.Find("Spark");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().position(), (Vec3{3, 1, 0})) << "midpoint, the z of the effect (made at the enemy)";
    EXPECT_NEAR(fx->transform().eulerAngles().z, 0.0f, 1e-3f) << "no rotation";
    engine.Destroy(fx);

    engine.Destroy(player);
    Frames(1);
    e->MeleeEffect();
    fx = engine.Find("Spark");
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->transform().position(), (Vec3{2, 0, 0}));
}

TEST_F(EnemyTest, DropWeightsBecomeAnIndexListAndSetTheOdds) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->itemDrops = {{TemplateRef("Gem"), 3}, {TemplateRef("Coin"), 1}};
    Frames(1);
    // Each item's index appears as often as its weight, so a uniform pick from the list gives the
    // Gem 3 times out of 4.
    EXPECT_EQ(e->itemChanceArray, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(e->itemDrops[0].dropRate, 0);
    EXPECT_EQ(e->itemDrops[1].dropRate, 0);
    e->DropItems(2000);
    const int gems = CountItems("Gem"), coins = CountItems("Coin");
    EXPECT_EQ(gems + coins, 2000);
    EXPECT_NEAR(double(gems) / 2000, 0.75, 0.03);
}

TEST_F(EnemyTest, DroppedItemsLieAtTheSpreadInARandomDirection) {
    ZAREnemy* e = MakeEnemy({1, 1, 0});
    e->itemDrops = {{TemplateRef("Gem"), 1}};
    e->dropSpread = 2;
    e->speed = 0;
    Frames(1);
    e->DropItems(20);
    std::vector<GameObject*> items;
    engine.FindGameObjectsWithTag("Item", items);
    ASSERT_EQ(items.size(), 20u);
    for (GameObject* i : items) {
        const Vec3 p = i->transform().position();
        EXPECT_NEAR(Vec3::Distance(p, {1, 1, 0}), 2.0f, 1e-4f);
        // The item's rotation is the direction it was thrown in: from x = 1 it lies 2 * cos(z)
        // further along. cos needs radians, and eulerAngles are degrees.
        const float z = i->transform().eulerAngles().z * kDeg2Rad;
        EXPECT_NEAR(p.x, 1 + std::cos(z) * 2, 1e-3f) << "along its own x axis";
    }
}

TEST_F(EnemyTest, TheDropCountRoundsHalvesToEvenAndAnEmptyListDropsNothing) {
    struct Case {
        const char* name;
        std::vector<int> rates;
        Vec2 count;
        int expected;
    };
    // Ties go to the even neighbour: 2.5 falls to 2 and 1.5 rises to 2. Rates that are all 0 leave
    // the index list empty, and the count of 2 then has nothing to pick from.
    const Case cases[] = {
        {"2.5 gives 2", {1}, {2.5f, 2.5f}, 2},
        {"1.5 gives 2", {1}, {1.5f, 1.5f}, 2},
        {"3 gives 3", {1}, {3, 3}, 3},
        {"every rate 0: nothing", {0, 0}, {2, 2}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZAREnemy* e = MakeEnemy({0, 0, 0});
        for (int r : c.rates) e->itemDrops.push_back({TemplateRef("Gem"), r});
        e->itemDropCount = c.count;
        e->shield = 0;
        Frames(1);
        e->StartSequence(e->ChangeHealth(-1000));
        EXPECT_TRUE(e->isDead);
        EXPECT_EQ(CountItems("Gem"), c.expected);
        std::vector<GameObject*> items;
        engine.FindGameObjectsWithTag("Item", items);
        for (GameObject* i : items) engine.Destroy(i);
        engine.Destroy(&e->gameObject());
        Frames(1);
    }
}

TEST_F(EnemyTest, AHitFlashesTheBodyAndTheDeathWaitsForTheFlash) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    GameObject* base = engine.CreateObject("Base", &e->transform());
    auto* body = base->AddComponent<SpriteRenderer>();
    e->collideColor = {1, 0, 0, 1};
    e->normalColor = {0, 0, 1, 1};
    e->health = 5;
    Frames(1);
    ASSERT_EQ(e->baseRenderer.Get(), body);
    // 5 - 10 leaves health at -5, so the hit is deadly, yet the sequence first shows collideColor
    // and waits.
    e->gameObject().SendMessage("ChangeHealth", MessageArg(-10.0f));
    EXPECT_EQ(body->material()->color(), (Color{1, 0, 0, 1}));
    EXPECT_FALSE(e->isDead) << "the death is processed after the flash";
    Frames(5);
    EXPECT_EQ(body->material()->color(), (Color{0, 0, 1, 1}));
    EXPECT_TRUE(e->isDead);
}

TEST_F(EnemyTest, TheLowHealthEffectShowsBelowAFifthOfHealth) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    e->lowHealthEffect = TemplateRef("Glow");
    Frames(1);
    GameObject* glow = e->lowHealthEffectInstance.Get();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->transform().parent(), &e->transform());
    EXPECT_FALSE(glow->activeSelf());
    // The limit is 20 of 100: -79 leaves 21, above it; -2 leaves 19, below it; +50 gives 69 and
    // hides the effect again.
    e->StartSequence(e->ChangeHealth(-79));
    EXPECT_FALSE(glow->activeSelf());
    e->StartSequence(e->ChangeHealth(-2));
    EXPECT_TRUE(glow->activeSelf());
    e->StartSequence(e->ChangeHealth(+50));
    EXPECT_FALSE(glow->activeSelf());
}

TEST_F(EnemyTest, ShieldEffectsShowWhileTheShieldHoldsAndHitEffectsOnceItIsDown) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    GameObject* flash = engine.CreateObject("ShieldFlash", &e->transform());
    e->shieldEffect = flash;
    Frames(1);
    const Template* spark = engine.LoadTemplate("Spark");
    e->gameObject().SendMessage("HitEffect", MessageArg(spark));
    EXPECT_EQ(CountItems("Spark"), 0) << "no body effect while the shield is up";
    e->gameObject().SendMessage("ShieldHitEffect", MessageArg(spark));
    EXPECT_EQ(CountItems("Spark"), 1);
    std::vector<GameObject*> items;
    engine.FindGameObjectsWithTag("Item", items);
    EXPECT_EQ(items[0]->transform().position(), (Vec3{1, 2, 0.5f})) << "at the pose the template holds";
    // The original flash and its copy: the enemy shows a copy and keeps the original for later
    // hits.
    ASSERT_EQ(e->transform().childCount(), 2);
    Transform* copy = e->transform().GetChild(1);
    // The template holds 40 degrees; 40 + 180 = 220.
    EXPECT_NEAR(copy->eulerAngles().z, 220.0f, 1e-3f) << "the hit's heading turned round";
    EXPECT_NEAR(copy->position().z, -0.2f, 1e-5f);
    Frames(2);
    EXPECT_EQ(e->transform().childCount(), 1) << "a flash without a clip goes at once";

    // Exactly 0 already counts as down: now the shield effect is refused and the body effect let
    // through, the reverse of the steps above.
    e->shield = 0;
    e->gameObject().SendMessage("ShieldHitEffect", MessageArg(spark));
    EXPECT_EQ(CountItems("Spark"), 1);
    e->gameObject().SendMessage("HitEffect", MessageArg(spark));
    EXPECT_EQ(CountItems("Spark"), 2);
}

TEST_F(EnemyTest, NestedPartsPassHitsAndContactsToTheirEnemy) {
    ZAREnemy* e = MakeEnemy({0, 0, 0});
    GameObject* wing = engine.CreateObject("Wing", &e->transform());
    wing->SetTag("Enemy");
    auto* nested = wing->AddComponent<ZARNestedCollider>();
    EXPECT_EQ(nested->parentEnemy.Get(), e);
    Frames(1);
    wing->SendMessage("ChangeHealth", MessageArg(-5.0f));
    EXPECT_FLOAT_EQ(e->health, 95.0f);
    // ChangeHealth went past the full shield to health; DamageShield is taken by the shield, 10 -
    // 4 = 6.
    wing->SendMessage("DamageShield", MessageArg(4.0f));
    EXPECT_FLOAT_EQ(e->shield, 6.0f);
    Collision2D c;
    c.gameObject = player;
    nested->OnCollisionEnter2D(c);
    EXPECT_EQ(ship->health, (std::vector<float>{-1.0f}));

    // A part without an enemy above it has nowhere to pass messages to, so the last two checks
    // repeat the earlier values: 95 health and a single hit on the ship.
    GameObject* loose = engine.CreateObject("Loose");
    auto* orphan = loose->AddComponent<ZARNestedCollider>();
    EXPECT_FALSE(orphan->parentEnemy);
    loose->SendMessage("ChangeHealth", MessageArg(-5.0f));
    orphan->OnCollisionEnter2D(c);
    EXPECT_FLOAT_EQ(e->health, 95.0f);
    EXPECT_EQ(ship->health.size(), 1u);
}

TEST_F(EnemyTest, ItsWeaponIsAttachedAtItsPoseAndKeepsTheTemplatesTargetTag) {
    // targetTag is set in the template so that the test can see whether attaching the weapon
    // overwrites it.
    std::ofstream(root / "templates/Blaster.json")
        << R"({"object": {"name": "Blaster", "components": [{"type": "ZARWeapon", "fields": {"targetTag": "Player"}}]}})";
    ZAREnemy* e = MakeEnemy({2, 3, 0});
    e->transform().SetEulerAngles({0, 0, 30});
    e->weapon = TemplateRef("Blaster");
    e->speed = 0;
    Frames(2);
    GameObject* w = e->weaponInstance.Get();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->transform().parent(), &e->transform());
    EXPECT_EQ(w->transform().position(), (Vec3{2, 3, 0}));
    auto* weapon = w->GetComponent<ZAR::ZARWeapon>();
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->targetTag, "Player");
    EXPECT_EQ(weapon->currentTarget.Get(), player) << "aims at the ship";
}

} // namespace

// Runs without the fixture and without a ship, so nothing is there for the enemy to chase and its
// position stays put.
TEST(EnemyBarsTest, BarsStayLevelAboveTheEnemyWhileItTurns) {
    RegisterFolders();
    Engine engine;
    GameObject* o = engine.CreateObject("Enemy");
    o->transform().SetPosition({2, 1, 0});
    auto* e = o->AddComponent<ZAREnemy>();
    GameObject* bar = engine.CreateObject("HealthBar");
    bar->transform().SetParent(&o->transform(), false);
    bar->transform().SetLocalPosition({0, 0.8f, 0});
    GameObject* outside = engine.CreateObject("HudBar");  // not the enemy's own: left alone
    outside->transform().SetPosition({5, 5, 0});
    e->healthBar = ObjectRef(*bar);
    e->shieldBar = ObjectRef(*outside);
    engine.Run(1, kFrame);
    for (float turn : {30.0f, 90.0f, 200.0f}) {
        // A plain child would swing round with its parent: at 90 degrees it would lie at (1.2, 1).
        // The bar has to stay at (2, 1.8) and level.
        o->transform().SetEulerAngles({0, 0, turn});
        engine.Run(1, kFrame);
        SCOPED_TRACE(turn);
        const Vec3 at = o->transform().position(), b = bar->transform().position();
        EXPECT_NEAR(b.x, at.x, 1e-4f);
        EXPECT_NEAR(b.y, at.y + 0.8f, 1e-4f);
        EXPECT_NEAR(bar->transform().eulerAngles().z, 0.0f, 1e-3f);
    }
    outside->transform().SetEulerAngles({0, 0, 45});
    engine.Run(1, kFrame);
    EXPECT_NEAR(outside->transform().eulerAngles().z, 45.0f, 1e-3f);
    EXPECT_NEAR(outside->transform().position().x, 5.0f, 1e-4f);
}
