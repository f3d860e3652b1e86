// A boss's phases: the weapon (and speed) change as its health falls, each phase once and in order.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gameplay/GameplayComponents.h"
#include "gameplay/ZARBossPhases.h"
#include "gameplay/ZAREnemy.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

using namespace platform;
using ZAR::ZARBossPhases;
using ZAR::ZAREnemy;

namespace {

constexpr float kPhaseFrame = 0.02f;

class BossPhasesTest : public ::testing::Test {
protected:
    BossPhasesTest() {
        // A fixed seed makes each run draw the same random numbers.
        Random::Seed(5);
        RegisterGameplayComponents();
        // The test's own name is part of the folder, so tests of this fixture do not share
        // templates even within one process.
        root = std::filesystem::temp_directory_path() /
               ("nr_boss_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "templates");
        engine.SetAssetRoot(root);
        // Each template object carries its own weapon name, which is what Weapon() and Weapons()
        // later read.
        for (const char* n : {"GunA", "GunB", "GunC"})
            std::ofstream(root / "templates" / (std::string(n) + ".json")) << R"({"object": {"name": ")" << n << R"("}})";
        std::ofstream(root / "templates" / "Flash.json") << R"({"object": {"name": "Flash", "tag": "Fx"}})";
        GameObject* ship = engine.CreateObject("Ship");
        ship->SetTag("Player");
        ship->transform().SetPosition({0, -3, 0});

        GameObject* o = engine.CreateObject("Boss");
        o->SetTag("Enemy");
        o->transform().SetPosition({0, 2, 0});
        boss = o->AddComponent<ZAREnemy>();
        // A starting health of 100 makes every point of damage one per cent, so the hits below
        // read directly against the phase fractions.
        boss->health = 100;
        boss->shield = 0;
        boss->speed = 1;
        boss->chaseTarget = false;
        boss->weapon = TemplateRef("GunA");
        phases = o->AddComponent<ZARBossPhases>();
        ZAR::Types::BossPhase half;
        half.healthFraction = 0.6f;
        half.weapon = TemplateRef("GunB");
        half.speed = 2.5f;
        // No speed is set for this phase: the tests expect the boss to keep the 2.5 that the first
        // phase gave it.
        ZAR::Types::BossPhase last;
        last.healthFraction = 0.25f;
        last.weapon = TemplateRef("GunC");
        phases->phases = {half, last};
        phases->phaseEffect = TemplateRef("Flash");
    }
    ~BossPhasesTest() override { std::filesystem::remove_all(root); }

    // Takes damage as a positive number and sends it negated, since ChangeHealth adds its amount.
    // Two frames then pass so that the phase change has happened before the caller checks.
    void Hit(float damage) {
        boss->gameObject().SendMessage("ChangeHealth", MessageArg(-damage));
        engine.Run(2, kPhaseFrame);
    }
    // The weapon the boss holds and how many weapons hang under it.
    std::string Weapon() const {
        // Only the first four characters are compared, which is the length of "GunA", so anything
        // appended to an instance's name does not matter.
        const GameObject* w = boss->weaponInstance.Get();
        return w ? w->name.substr(0, 4) : "none";
    }
    int Weapons() const {
        int n = 0;
        const Transform& t = boss->transform();
        // Adds one for each child whose name starts with "Gun". A weapon already marked destroyed
        // may still hang under the boss, so it is left out; otherwise a swap could count as two.
        for (int i = 0; i < t.childCount(); ++i)
            n += t.GetChild(i)->gameObject().name.rfind("Gun", 0) == 0 && !t.GetChild(i)->gameObject().IsDestroyed();
        return n;
    }
    int Flashes() {
        std::vector<GameObject*> found;
        engine.FindGameObjectsWithTag("Fx", found);
        return static_cast<int>(found.size());
    }

    Engine engine;
    std::filesystem::path root;
    ZAREnemy* boss = nullptr;
    ZARBossPhases* phases = nullptr;
};

TEST_F(BossPhasesTest, EachPhaseSwapsTheWeaponOnceAsHealthFalls) {
    // One frame before the first blow lets the boss take up its starting weapon at full health.
    engine.Run(1, kPhaseFrame);
    EXPECT_EQ(Weapon(), "GunA");
    EXPECT_EQ(phases->phaseIndex, 0);

    Hit(30); // 70 %: still the first weapon
    EXPECT_EQ(Weapon(), "GunA");
    EXPECT_FLOAT_EQ(boss->speed, 1);

    Hit(15); // 55 %: the second phase
    EXPECT_EQ(Weapon(), "GunB");
    EXPECT_EQ(Weapons(), 1) << "the old weapon is gone";
    EXPECT_FLOAT_EQ(boss->speed, 2.5f);
    EXPECT_EQ(phases->phaseIndex, 1);
    EXPECT_EQ(Flashes(), 1);

    Hit(1); // still inside the phase: nothing new
    EXPECT_EQ(Weapon(), "GunB");
    EXPECT_EQ(Flashes(), 1);

    // Health stands at 100 - 30 - 15 - 1 = 54 here, so 80 more lifts it back above the 0.6
    // fraction; the phase must still stay at 1.
    boss->gameObject().SendMessage("ChangeHealth", MessageArg(80.0f)); // healing does not go back
    engine.Run(2, kPhaseFrame);
    EXPECT_EQ(Weapon(), "GunB");
    EXPECT_EQ(phases->phaseIndex, 1);
}

TEST_F(BossPhasesTest, OneBigBlowPassesEveryPhaseInOrderAndKeepsOneWeapon) {
    engine.Run(1, kPhaseFrame);
    // 100 - 80 leaves 0.20, below both 0.6 and 0.25. The speed check below shows that the middle
    // phase was applied on the way and not skipped, as only it sets 2.5.
    Hit(80); // 20 %: through both fractions in one frame
    EXPECT_EQ(Weapon(), "GunC");
    EXPECT_EQ(Weapons(), 1);
    EXPECT_EQ(phases->phaseIndex, 2);
    EXPECT_FLOAT_EQ(boss->speed, 2.5f) << "the last phase keeps the speed it found";
}

TEST_F(BossPhasesTest, WithoutAnEnemyOrPhasesNothingHappens) {
    GameObject* lone = engine.CreateObject("Lone");
    auto* p = lone->AddComponent<ZARBossPhases>();
    ZAR::Types::BossPhase any;
    // A fraction of 1 is met even at full health, so only the lack of an enemy on this object can
    // hold the phase back.
    any.healthFraction = 1;
    any.weapon = TemplateRef("GunB");
    p->phases = {any};
    // Emptied before the first frame, so the boss's own component has nothing to apply even when
    // 90 damage leaves it at 10 %.
    phases->phases.clear();
    engine.Run(3, kPhaseFrame);
    EXPECT_EQ(p->phaseIndex, 0);
    Hit(90);
    EXPECT_EQ(Weapon(), "GunA");
    EXPECT_EQ(lone->transform().childCount(), 0);
}

} // namespace
