// The player ship in a fight: shield and health with their bars, weapons and targets, contact,
// hit effects, ghost mode and death.
#include <cmath>
#include <memory>

#include "PlayerTestFixture.h"
#include "platform/Log.h"
#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;
using namespace player_test;
using ZAR::ZARPlayer;
using ZAR::ZARWeapon;

namespace {

// A bar: its "BarProgress" clip shrinks the object's x scale from 1 (full) to 0 (empty) over 2 s.
GameObject* MakeBar(Engine& engine, const char* name) {
    // The clip is built in code so that the tests need no asset for it. Fill then reads the x
    // scale back as the share of the bar that is shown.
    GameObject* bar = engine.CreateObject(name);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "BarProgress";
    clip->length = 2;
    AnimationTrack t;
    t.property = TrackProperty::Scale;
    t.mask = 1;
    Keyframe a, b;
    a.time = 0;
    a.value[0] = 1;
    b.time = 2;
    b.value[0] = 0;
    t.keys = {a, b};
    clip->tracks.push_back(t);
    auto* anim = bar->AddComponent<Animation>();
    // Left to play by itself the clip would drain the bar over time. Here the scale may change
    // only when the ship sets the bar to a value.
    anim->playAutomatically = false;
    anim->AddClip(clip, "BarProgress");
    return bar;
}

float Fill(GameObject* bar) { return bar->transform().localScale().x; }

// Null both when the ship has no weapon instance and when the instance lacks the component, so
// callers assert on it before using the result.
ZARWeapon* WeaponOf(ZARPlayer* p) { return p->currentWeapon ? p->currentWeapon->GetComponent<ZARWeapon>() : nullptr; }

} // namespace

TEST_F(PlayerTest, AShotEmptiesTheShieldAndTakesItsWholeDamageFromHealth) {
    ZARPlayer* p = MakeShip();
    // Set before the first frame, because the ship takes its maximum values from what shield and
    // health hold at that time: 60 and 100.
    p->shield = 60;
    GameObject* healthBar = MakeBar(engine, "HealthBar");
    GameObject* shieldBar = MakeBar(engine, "ShieldBar");
    p->healthBar = healthBar;
    p->shieldBar = shieldBar;
    Frames(1);
    EXPECT_FLOAT_EQ(p->healthMax, 100);
    EXPECT_FLOAT_EQ(p->shieldMax, 60);
    EXPECT_FLOAT_EQ(Fill(healthBar), 1);

    // Must exist before the message is sent, as the log lines checked below are written while it
    // is handled.
    LogCapture log;
    p->gameObject().SendMessage("DamageShield", MessageArg(5.0f));
    // The 5 points don't come off the shield's 60. The shield drops to 0 whatever the amount, and
    // health loses the full 5 as well, from 100 to 95.
    EXPECT_FLOAT_EQ(p->shield, 0);
    EXPECT_FLOAT_EQ(p->health, 95);
    EXPECT_TRUE(log.Has("DamageShield 5"));
    EXPECT_TRUE(log.Has("ChangeHealth -5"));
    EXPECT_NEAR(Fill(healthBar), 0.95f, 1e-5f);

    // 95 + 50 would be 145 and is cut to 100. The next message takes 130 from that, which gives
    // -30 with no cut.
    p->gameObject().SendMessage("ChangeHealth", MessageArg(50.0f));
    EXPECT_FLOAT_EQ(p->health, 100) << "healing stops at the maximum";
    p->gameObject().SendMessage("ChangeHealth", MessageArg(-130.0f));
    EXPECT_FLOAT_EQ(p->health, -30) << "no lower bound";
    EXPECT_FLOAT_EQ(Fill(healthBar), 0) << "a value at or below 0 shows empty";
}

TEST_F(PlayerTest, AnEmptyShieldRechargesToFullTwelveSecondsAfterTheLastDamage) {
    ZARPlayer* p = MakeShip();
    GameObject* shieldBar = MakeBar(engine, "ShieldBar");
    p->shieldBar = shieldBar;
    Frames(1);
    p->DamageShield(1);
    Frames(50); // 1 s: still in the quiet time
    EXPECT_FLOAT_EQ(p->shield, 0);
    // Health damage restarts the wait just as shield damage does. The twelve seconds therefore
    // count from here and not from the DamageShield call one second earlier.
    p->gameObject().SendMessage("ChangeHealth", MessageArg(-1.0f)); // a new hit restarts the quiet time
    EXPECT_FLOAT_EQ(p->rechargeDelayCount, 0);
    Frames(590); // 11.8 s
    // At 11.8 s the shield is almost full but not yet, so it fills gradually after the quiet time
    // and does not jump to its maximum.
    EXPECT_GT(p->shield, 95);
    EXPECT_LT(p->shield, 100);
    EXPECT_NEAR(Fill(shieldBar), p->shield / 100, 1e-4f);
    Frames(15); // 12.1 s
    EXPECT_FLOAT_EQ(p->shield, 100);
    EXPECT_FLOAT_EQ(Fill(shieldBar), 1);
}

TEST_F(PlayerTest, TheWeaponAimsAtTheNearestEnemyInsideTheSpawnAreaAndKeepsItWhileItLives) {
    ZARPlayer* p = MakeShip();
    p->weapons = {TemplateRef("GunA")};
    p->targetTag = "Foe";
    // The distances from the ship are 3, 2 and 9, and a little over 8 for the one on the edge.
    // Only the first two are inside the area, so the one at 2 wins.
    GameObject* far = MakeTagged("Foe", {3, 0, 0});
    GameObject* nearer = MakeTagged("Foe", {0, 2, 0});
    GameObject* outside = MakeTagged("Foe", {0, 9, 0}); // beyond the area's top
    GameObject* edge = MakeTagged("Foe", {8, 1, 0});    // on its right edge: not strictly inside
    MakeTagged("Enemy", {0.5f, 0, 0});                   // another tag
    (void)edge;
    // This Rect holds two corners as well, so the area runs from -8 to 8 in x and from -4 to 4 in
    // y.
    p->gameObject().SendMessage("SetSpawnArea", MessageArg(Rect{-8, -4, 8, 4}));
    Frames(1);
    ZARWeapon* w = WeaponOf(p);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->targetTag, "Foe");
    EXPECT_EQ(&p->currentWeapon->transform().parent()->gameObject(), &p->gameObject());
    EXPECT_EQ(p->currentTarget, nearer);
    EXPECT_EQ(w->currentTarget, nearer) << "handed over with \"SetTarget\"";

    outside->transform().SetPosition({0, 1, 0});
    Frames(1);
    EXPECT_EQ(p->currentTarget, outside) << "strictly nearer, now inside";
    // With no candidate inside, the search finds nothing, and that must leave the current target
    // alone instead of clearing it.
    p->SetSpawnArea({20, 20, 30, 30}); // nobody is inside any more
    Frames(1);
    EXPECT_EQ(p->currentTarget, outside) << "never cleared while it lives, even outside";
    EXPECT_EQ(w->currentTarget, outside);
    p->SetSpawnArea({-8, -4, 8, 4});
    // The current target is now 30 units away and outside, but it is still alive. It loses its
    // place only because another one inside, at 2 units, is strictly nearer.
    outside->transform().SetPosition({0, 30, 0});
    Frames(1);
    EXPECT_EQ(p->currentTarget, nearer) << "a strictly nearer one inside replaces it";
    // Of those left, one is 30 units away and one lies exactly on the edge, so the one at 3 units
    // is the only candidate.
    engine.Destroy(nearer);
    Frames(2);
    EXPECT_EQ(p->currentTarget, far) << "a destroyed target is replaced by the first inside";
    EXPECT_EQ(w->currentTarget, far);
}

TEST_F(PlayerTest, WeaponChoicesStayInsideTheListAndRebuildTheInstance) {
    ZARPlayer* p = MakeShip();
    p->weapons = {TemplateRef("GunA"), TemplateRef("GunB")};
    Frames(1);
    // The rows build on each other: each one starts with the weapon the row before left behind, so
    // their order can't be changed. ChangeWeaponTo takes an id counted from 1, SetWeapon an index
    // counted from 0, and ChangeWeapon a step up or down.
    struct Step {
        const char* what;
        const char* message;
        float arg;
        int index;       // weaponIndex afterwards
        float shotRate;  // of the instance afterwards: 1 GunA, 2 GunB
        bool rebuilt;
    } steps[] = {
        {"id 2 is the second weapon", "ChangeWeaponTo", 2, 1, 2, true},
        {"one up on the last keeps it and rebuilds it", "ChangeWeapon", 1, 1, 2, true},
        {"an id past the list is refused", "ChangeWeaponTo", 3, 1, 2, false},
        {"an index past the list is refused", "SetWeapon", 2, 1, 2, false},
        {"id 0 means none and keeps the instance", "ChangeWeaponTo", 0, -1, 2, false},
        {"none is not built either", "SetWeapon", -1, -1, 2, false},
        {"one up from none is the first", "ChangeWeapon", 1, 0, 1, true},
        {"fractions are cut", "ChangeWeaponTo", 2.9f, 1, 2, true},
        {"one down", "ChangeWeapon", -1, 0, 1, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // A reference and not a plain pointer, because the old instance may be destroyed by the
        // message and must still be compared and tested for life afterwards.
        const ObjectRef before = p->currentWeapon;
        p->gameObject().SendMessage(s.message, MessageArg(s.arg));
        // Gives the replaced instance a frame to go away, so that it is neither alive nor counted
        // among the ship's children below.
        Frames(1);
        EXPECT_EQ(p->weaponIndex, s.index);
        ASSERT_NE(WeaponOf(p), nullptr);
        EXPECT_FLOAT_EQ(WeaponOf(p)->shotRate, s.shotRate);
        EXPECT_EQ(!(p->currentWeapon == before), s.rebuilt);
        if (s.rebuilt) {
            EXPECT_FALSE(before) << "the old instance is gone";
        }
        int weaponsOnShip = 0;
        for (int i = 0; i < p->transform().childCount(); ++i)
            weaponsOnShip += p->transform().GetChild(i)->gameObject().GetComponent<ZARWeapon>() != nullptr;
        // Exactly one weapon in each row, including those where the request is refused or the
        // index becomes -1, since these keep the instance they had.
        EXPECT_EQ(weaponsOnShip, 1);
    }
}

TEST_F(PlayerTest, ANegativeDesignedIndexBuildsNoWeapon) {
    ZARPlayer* p = MakeShip();
    p->weapons = {TemplateRef("GunA")};
    p->weaponIndex = -1;
    Frames(1);
    // An index of -1 given from the start has no earlier instance to keep, unlike the same index
    // reached later through a message.
    EXPECT_FALSE(p->currentWeapon);
}

TEST_F(PlayerTest, TheLowHealthEffectShowsBelowAFifthOfTheMaximum) {
    ZARPlayer* p = MakeShip();
    p->lowHealthEffect = TemplateRef("Glow");
    Frames(1);
    // The instance is made once on the first frame as a child of the ship and kept hidden. Later
    // health changes only switch it on and off.
    GameObject* glow = p->lowHealthEffectInstance.Get();
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->transform().parent(), &p->transform());
    EXPECT_FALSE(glow->activeSelf());
    p->gameObject().SendMessage("ChangeHealth", MessageArg(-85.0f));
    EXPECT_TRUE(glow->activeSelf()) << "15 of 100";
    // A fifth of 100 is 20. The limit itself does not count as low, so 15 shows the effect and 20
    // hides it again.
    p->gameObject().SendMessage("ChangeHealth", MessageArg(5.0f));
    EXPECT_FALSE(glow->activeSelf()) << "20 of 100";
}

TEST_F(PlayerTest, ContactWithAnEnemyDealsMeleeDamageAndPlacesTheEffectHalfway) {
    ZARPlayer* p = MakeShip();
    p->meleeDamage = 3;
    p->meleeEffect = TemplateRef("Spark");
    GameObject* enemy = MakeTagged("Enemy", {2, 4, 7});
    auto* hurt = enemy->AddComponent<ShipListener>();
    GameObject* rock = MakeTagged("Rock", {1, 1, 0});
    auto* rockHurt = rock->AddComponent<ShipListener>();
    Frames(1);

    Collision2D c;
    // The collision is filled in by hand and passed straight to the handler, so no colliders or
    // physics steps are needed. The same object is reused for the rock, which lacks the "Enemy"
    // tag.
    c.gameObject = enemy;
    p->OnCollisionEnter2D(c);
    c.gameObject = rock;
    p->OnCollisionEnter2D(c);
    EXPECT_EQ(hurt->health, (std::vector<float>{-3}));
    EXPECT_TRUE(rockHurt->health.empty());
    std::vector<GameObject*> sparks = Tagged("Fx");
    // A count of one also shows that the rock caused no effect. The place is halfway between (0,
    // 0) and (2, 4), while the enemy's z of 7 has no influence.
    ASSERT_EQ(sparks.size(), 1u);
    EXPECT_EQ(sparks[0]->transform().position(), (Vec3{1, 2, 0})) << "the effect keeps the ship's z";
}

TEST_F(PlayerTest, GhostModeLetsEnemiesPassAndFadesTheBase) {
    ZARPlayer* p = MakeShip();
    p->gameObject().AddComponent<CircleCollider2D>()->radius = 0.5f;
    // The fade reaches the sprites through the child with this name, so the parts have to sit
    // below it.
    GameObject* base = engine.CreateObject("Base", &p->transform());
    SpriteRenderer* sprites[2];
    for (int i = 0; i < 2; ++i)
        sprites[i] = engine.CreateObject("Part", &base->transform())->AddComponent<SpriteRenderer>();
    Frames(1);

    p->gameObject().SendMessage("ToggleGhost", MessageArg(1));
    for (SpriteRenderer* s : sprites) EXPECT_FLOAT_EQ(s->color.a, 0.3f);
    // Placed on top of the ship after ghost mode is on. Made earlier, the overlap could count as a
    // contact before the test begins.
    GameObject* enemy = MakeTagged("Enemy", {0.2f, 0, 0});
    enemy->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* hurt = enemy->AddComponent<ShipListener>();
    Frames(3);
    EXPECT_TRUE(hurt->health.empty()) << "passes through";

    p->ToggleGhost(2);
    Frames(2);
    EXPECT_TRUE(hurt->health.empty()) << "other values change nothing";
    for (SpriteRenderer* s : sprites) EXPECT_FLOAT_EQ(s->color.a, 0.3f);

    // The enemy has not moved, so the contact that follows comes from the ship turning solid while
    // the two already overlap.
    p->ToggleGhost(0);
    for (SpriteRenderer* s : sprites) EXPECT_FLOAT_EQ(s->color.a, 1);
    Frames(2);
    EXPECT_EQ(hurt->health, (std::vector<float>{-1})) << "solid again: the overlap is a contact";
}

TEST_F(PlayerTest, ShieldHitsFlashTheShieldAndBodyHitsShowOnlyOnceItIsDown) {
    ZARPlayer* p = MakeShip({0, 0, 1});
    p->shieldEffect = TemplateRef("Flash");
    Frames(1);
    // The template itself is the message's argument, and the ship makes its own instance of it.
    const Template* hit = engine.LoadTemplate("Hit");
    ASSERT_NE(hit, nullptr);

    p->gameObject().SendMessage("HitEffect", MessageArg(hit));
    EXPECT_TRUE(Tagged("Fx").empty()) << "the shield still holds";

    p->gameObject().SendMessage("ShieldHitEffect", MessageArg(hit));
    GameObject* hitFx = nullptr;
    GameObject* flash = nullptr;
    // Both effects carry the same tag and are told apart by the Animation component, which the
    // flash has and the hit does not.
    for (GameObject* o : Tagged("Fx")) (o->GetComponent<Animation>() ? flash : hitFx) = o;
    ASSERT_NE(hitFx, nullptr);
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(hitFx->transform().position(), (Vec3{1, 2, 0.5f})) << "where the sender put the template";
    EXPECT_EQ(flash->transform().parent(), &p->transform());
    EXPECT_NEAR(flash->transform().eulerAngles().z, 220, 1e-3f);
    // The ship is at z 1, so the flash sits 0.2 below that in z, apart from the ship itself.
    EXPECT_NEAR(flash->transform().position().z, 0.8f, 1e-5f);
    const ObjectRef flashRef(flash);
    // 20 frames are 0.4 s and 30 are 0.6 s, which puts the end of the 0.5 s clip between the two
    // checks.
    Frames(20);
    EXPECT_TRUE(flashRef) << "lives for its clip's 0.5 s";
    Frames(10);
    EXPECT_FALSE(flashRef);

    // The flash has already gone by itself, but the hit effect stays. It is removed so that the
    // counts below start from zero.
    engine.Destroy(hitFx);
    Frames(1);
    p->DamageShield(1);
    p->gameObject().SendMessage("ShieldHitEffect", MessageArg(hit));
    EXPECT_TRUE(Tagged("Fx").empty()) << "no flash once the shield is down";
    p->gameObject().SendMessage("HitEffect", MessageArg(hit));
    EXPECT_EQ(Tagged("Fx").size(), 1u);
}

TEST_F(PlayerTest, DeathStopsTheShipAndReportsDefeatAfterTheRemovalDelay) {
    ShipListener* controller = MakeController();
    ZARPlayer* p = MakeShip({}, false);
    // Keeps the pointer from drawing the ship away, so that the position check below still expects
    // the origin.
    input.QueueMouseMove(640, 360); // the pointer rests over the ship
    p->weapons = {TemplateRef("GunA")};
    p->deathEffect = TemplateRef("Boom");
    Frames(1);
    const ObjectRef weapon = p->currentWeapon;
    const ObjectRef ship(p->gameObject());
    ASSERT_TRUE(weapon);

    p->gameObject().SendMessage("ChangeHealth", MessageArg(-60.0f));
    // 100 - 60 leaves 40 and the ship lives. The second hit brings it to -20 and kills it.
    p->gameObject().SendMessage("ChangeHealth", MessageArg(-60.0f));
    EXPECT_TRUE(p->isDead);
    EXPECT_FALSE(p->currentWeapon);
    EXPECT_EQ(Tagged("Fx").size(), 1u) << "one death effect";
    const float shield = p->shield;
    // Held for the whole wait: a ship that still took input would have left the origin by the
    // check below.
    input.QueueKey(KeyCode::RightArrow, true);
    Frames(120); // 2.4 s
    // Stops the test here if the ship is gone already, since the next lines still read through the
    // plain pointer p.
    ASSERT_TRUE(ship);
    EXPECT_FALSE(weapon);
    EXPECT_EQ(p->transform().position(), (Vec3{}));
    EXPECT_FLOAT_EQ(p->shield, shield) << "no recharge once dead";
    EXPECT_EQ(controller->defeats, 0);
    // The removal and the report come together between 2.4 and 2.6 s after death. Before that the
    // controller has heard nothing.
    Frames(10); // 2.6 s
    EXPECT_FALSE(ship);
    EXPECT_EQ(controller->defeats, 1);
}

TEST_F(PlayerTest, AMissingGameControllerIsLoggedAndTheShipStillGoes) {
    ZARPlayer* p = MakeShip();
    // Having a contact sound makes the ship look for the controller on its first frame, so the log
    // capture below has to be in place before that frame runs.
    p->audioMelee = {AudioClipRef("thud")};
    LogCapture log;
    Frames(1);
    EXPECT_TRUE(log.Contains("no object tagged \"GameController\"; contact sounds off"));
    EXPECT_FALSE(p->audioSource);

    GameObject* enemy = MakeTagged("Enemy", {1, 0, 0});
    auto* hurt = enemy->AddComponent<ShipListener>();
    p->Contact(*enemy);
    EXPECT_EQ(hurt->health.size(), 1u) << "contact works without sounds";

    const ObjectRef ship(p->gameObject());
    // Health of exactly 0 already counts as death. The 130 frames are 2.6 s, enough to pass the
    // removal delay.
    p->gameObject().SendMessage("ChangeHealth", MessageArg(-100.0f));
    Frames(130);
    EXPECT_FALSE(ship);
    EXPECT_TRUE(log.Contains("no object tagged \"GameController\" to tell of the defeat"));
}

TEST_F(PlayerTest, AHitAnimationDelaysTheBarTheDeathAndTheDefeatByItsLength) {
    ShipListener* controller = MakeController();
    ZARPlayer* p = MakeShip();
    // The ship needs an Animation component for the hit clip to play. It must not start by itself,
    // so that what plays is the result of the hit.
    p->gameObject().AddComponent<Animation>()->playAutomatically = false;
    p->hitAnimation = AnimationClipRef("PlayerFlash"); // 0.5 s
    p->defaultAnimation = AnimationClipRef("PlayerIdle");
    GameObject* healthBar = MakeBar(engine, "HealthBar");
    p->healthBar = healthBar;
    Frames(1);

    p->gameObject().SendMessage("ChangeHealth", MessageArg(-100.0f));
    auto* anim = p->GetComponent<Animation>();
    EXPECT_TRUE(anim->IsPlaying("PlayerFlash"));
    EXPECT_FLOAT_EQ(p->health, 0) << "the change itself is at once";
    EXPECT_FALSE(p->isDead);
    EXPECT_FLOAT_EQ(Fill(healthBar), 1);
    // The clip lasts 0.5 s, so 0.52 s is just past its end. The bar, the death and the change to
    // the idle clip all wait for that point.
    Frames(26); // 0.52 s
    EXPECT_TRUE(anim->IsPlaying("PlayerIdle"));
    EXPECT_TRUE(p->isDead);
    EXPECT_FLOAT_EQ(Fill(healthBar), 0);
    // The removal delay counts from the death at about 0.5 s and not from the hit, so 2.92 s is
    // still too early and 3.12 s is past it.
    Frames(120); // 2.92 s
    EXPECT_EQ(controller->defeats, 0);
    Frames(10);
    EXPECT_EQ(controller->defeats, 1);
}
