// Weapons: turning, the burst rhythm, muzzles at once or in sequence, targets that go away.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "gameplay/GameplayComponents.h"
#include "gameplay/ZARShot.h"
#include "gameplay/ZARWeapon.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"

using namespace platform;
using ZAR::ZARShot;
using ZAR::ZARWeapon;

namespace {

// Lets weapons fire shots from a template and checks when and where the shots appear. A probe
// component on the template adds a record to one global list whenever a shot is enabled, and the
// tests read volleys, gaps and muzzle order from that list. The fixture clears the list, registers
// the component types and writes the template to a temporary folder before any weapon runs. Weapon
// fields are set after creation and before the frames that depend on them.
struct Launch {
    float time;
    Vec3 position;
    std::string tag;
};
// Global because the engine creates the probes from the template, so a test holds no pointer to
// them. It outlives each engine and has to be cleared by hand.
std::vector<Launch> gLaunches;

// On a shot template: notes every launch (new or reused) with its time and place.
class LaunchProbe : public Component {
    NR_COMPONENT(LaunchProbe, Component)
public:
    // The position is read at the moment of enabling, so it is the muzzle's only if the shot is
    // placed before it is enabled.
    void OnEnable() override { gLaunches.push_back({Time::time(), transform().position(), {}}); }
};
void LaunchProbe::Reflect(TypeBuilder<LaunchProbe>&) {}

constexpr float kFrame = 0.02f;

class WeaponTest : public ::testing::Test {
protected:
    WeaponTest() {
        Random::Seed(7);
        gLaunches.clear();
        RegisterGameplayComponents();
        // The template names LaunchProbe by its type, so the type must be registered before the
        // first shot is built.
        ComponentRegistry::Register<LaunchProbe>();
        // The process id and test name keep runs that go on at the same time out of each other's
        // folder.
        root = std::filesystem::temp_directory_path() /
               ("nr_weapon_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // An ofstream does not create directories, so this has to come before the template is
        // written.
        std::filesystem::create_directories(root / "templates");
        engine.SetAssetRoot(root);
        // With zero speed the shots stay where they were launched, and 100 s of life outlasts
        // every test here, so counting live shots counts launches.
        std::ofstream(root / "templates/Bolt.json") << R"({"object": {"name": "Bolt", "components": [
            {"type": "ZARShot", "fields": {"speed": 0, "speedMax": 0, "acceleration": 0, "removeAfter": 100}},
            {"type": "LaunchProbe"}]}})";
    }
    ~WeaponTest() override { std::filesystem::remove_all(root); }

    // A weapon at the origin with muzzles at x = 1, 2, ... aimed at an object tagged `tag` at (0, 5).
    ZARWeapon* MakeWeapon(int slots, const std::string& tag = "Enemy") {
        target = engine.CreateObject("Target");
        target->SetTag(tag);
        target->transform().SetPosition({0, 5, 0});
        GameObject* w = engine.CreateObject("Weapon");
        auto* weapon = w->AddComponent<ZARWeapon>();
        weapon->targetTag = tag;
        for (int i = 0; i < slots; ++i) {
            GameObject* m = engine.CreateObject("Muzzle" + std::to_string(i), &w->transform());
            // Muzzles are children of the weapon and turn with it. Their local positions equal
            // world positions only while the weapon stands unrotated at the origin.
            m->transform().SetLocalPosition({float(i + 1), 0, 0});
            weapon->weaponSlots.push_back({m, TemplateRef("Bolt")});
        }
        weapon->lookAtTarget = false; // keep the muzzles where they are unless a test turns
        return weapon;
    }
    void Frames(int n) { engine.Run(n, kFrame); }

    Engine engine;
    std::filesystem::path root;
    GameObject* target = nullptr;
};

std::vector<float> Gaps() {
    std::vector<float> g;
    // Starting at 1 leaves the result empty for no launch or a single one; n launches give n - 1
    // gaps.
    for (size_t i = 1; i < gLaunches.size(); ++i) g.push_back(gLaunches[i].time - gLaunches[i - 1].time);
    return g;
}

// One weapon setting and the volley times it should give, in seconds. In the second case a burst
// waits burstDelay 1 plus shotRate 0.2, hence 1.2, and its volleys then follow 0.2 apart.
struct Rhythm {
    const char* name;
    float burstDelay;
    int burstShots;
    float shotRate;
    float firstAt;             // first volley after the start
    std::vector<float> gaps;   // between the volleys that follow
};

TEST_F(WeaponTest, BurstRhythmFollowsDelayShotsAndRateWithAOneFrameReset) {
    const Rhythm cases[] = {
        {"defaults: every 0.5 s plus one frame", 0, 1, 0.5f, 0.5f, {0.52f, 0.52f, 0.52f}},
        {"three volleys 0.2 apart, 1.2 s after the reset", 1, 3, 0.2f, 1.2f, {0.2f, 0.2f, 1.2f, 0.2f, 0.2f}},
    };
    GameObject* t = engine.CreateObject("Target");
    t->SetTag("Enemy");
    for (const Rhythm& c : cases) {
        SCOPED_TRACE(c.name);
        gLaunches.clear();
        GameObject* w = engine.CreateObject("Weapon");
        auto* weapon = w->AddComponent<ZARWeapon>();
        // The weapon serves as its own single muzzle, so one launch stands for one volley.
        weapon->weaponSlots.push_back({w, TemplateRef("Bolt")});
        weapon->burstDelay = c.burstDelay;
        weapon->burstShots = c.burstShots;
        weapon->shotRate = c.shotRate;
        // Engine time runs on from case to case, so the first volley is measured from here.
        const float start = Time::time(); // its first frame is the next one
        // The extra 0.2 s lets the last volley arrive late but is too short for another. In the
        // first case the run ends near 2.26 s, and the next volley would come at about 2.58 s.
        Frames(int((c.firstAt + 0.2f + std::accumulate(c.gaps.begin(), c.gaps.end(), 0.0f)) / kFrame));
        engine.Destroy(w);
        Frames(1);
        ASSERT_EQ(gLaunches.size(), c.gaps.size() + 1);
        // Frames quantise the counts (sums of float frame times may land just short), so allow a frame or two.
        EXPECT_NEAR(gLaunches[0].time - start, c.firstAt, kFrame * 1.5f);
        const auto gaps = Gaps();
        for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], c.gaps[i], kFrame * 2.1f) << "gap " << i;
    }
}

TEST_F(WeaponTest, SequenceModeFiresOneMuzzleAfterAnotherAndTagsEachShot) {
    ZARWeapon* weapon = MakeWeapon(3, "Player");
    weapon->shootInSequence = true;
    weapon->shotRate = 0.1f;
    Frames(40);
    ASSERT_GE(gLaunches.size(), 4u);
    // The fourth volley is back at x = 1: after the last muzzle the sequence begins again.
    const float xs[] = {1, 2, 3, 1};
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(gLaunches[size_t(i)].position.x, xs[i]) << "volley " << i;
    std::vector<ZARShot*> shots;
    engine.FindObjectsOfType(shots);
    ASSERT_FALSE(shots.empty());
    for (ZARShot* s : shots) EXPECT_EQ(s->targetTag, "Player");
}

TEST_F(WeaponTest, AllAtOnceFiresEveryMuzzlePerVolleyAndSendsTheTag) {
    MakeWeapon(3, "Player");
    // 27 frames are 0.54 s. The next volley would come at about 1.02 s, so the three launches
    // belong to one volley.
    Frames(27); // one volley at 0.5 s
    ASSERT_EQ(gLaunches.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(gLaunches[size_t(i)].position.x, float(i + 1));
    std::vector<ZARShot*> shots;
    engine.FindObjectsOfType(shots);
    ASSERT_EQ(shots.size(), 3u);
    for (ZARShot* s : shots) EXPECT_EQ(s->targetTag, "Player");
}

TEST_F(WeaponTest, WithoutSlotsNothingLeavesButVolleysAreCountedInBothModes) {
    for (bool sequence : {false, true}) {
        SCOPED_TRACE(sequence ? "sequence" : "all at once");
        ZARWeapon* weapon = MakeWeapon(0);
        weapon->shootInSequence = sequence;
        // A burst of 100 is far from finished after one volley, so the count stays readable
        // instead of being reset for the next burst.
        weapon->burstShots = 100;
        Frames(26);
        EXPECT_EQ(weapon->burstShotsCount, 1);
        EXPECT_FLOAT_EQ(weapon->shotRateCount, 0.02f) << "reset at the volley, one frame since";
        EXPECT_TRUE(gLaunches.empty());
        engine.Destroy(&weapon->gameObject());
        // The next pass makes a target with the same tag, so the old one must be gone for the
        // weapon to find the right one.
        engine.Destroy(target);
        Frames(1);
    }
}

TEST_F(WeaponTest, TurnsToFaceTheTargetAtOnceOrSpins) {
    ZARWeapon* weapon = MakeWeapon(1);
    weapon->lookAtTarget = true;
    target->transform().SetPosition({-3, 3, 0});
    Frames(1);
    // From the origin to (-3, 3) the angle is atan2(3, -3), or 135 degrees.
    EXPECT_NEAR(weapon->transform().eulerAngles().z, 135.0f, 1e-3f);

    weapon->lookAtTarget = false;
    weapon->rotateSpeed = 50;
    Frames(10);
    // Ten frames are 0.2 s, and at 50 degrees a second that adds 10 to the 135 already reached.
    EXPECT_NEAR(weapon->transform().eulerAngles().z, 135.0f + 50 * 0.2f, 1e-2f);
}

TEST_F(WeaponTest, ALostTargetStopsTurningAndFiringUntilANewOneIsSet) {
    ZARWeapon* weapon = MakeWeapon(1);
    weapon->rotateSpeed = 100;
    Frames(1);
    ASSERT_TRUE(weapon->currentTarget) << "found by tag before the first frame";
    engine.Destroy(target);
    Frames(1);
    // Read one frame after the target was destroyed, so that the loss has taken effect. The 50
    // frames that follow would otherwise add 100 degrees and at least one volley.
    const float z = weapon->transform().eulerAngles().z;
    Frames(50);
    EXPECT_FLOAT_EQ(weapon->transform().eulerAngles().z, z);
    EXPECT_TRUE(gLaunches.empty());

    GameObject* other = engine.CreateObject("Other");
    // The new object has no matching tag, so the weapon gets it only through this message, which
    // carries the transform and not the object.
    weapon->gameObject().SendMessage("SetTarget", MessageArg(&other->transform()));
    Frames(27);
    EXPECT_GT(weapon->transform().eulerAngles().z, z);
    EXPECT_EQ(gLaunches.size(), 1u);
}

TEST_F(WeaponTest, StopShootingKeepsTurningButFiresNothing) {
    ZARWeapon* weapon = MakeWeapon(1);
    weapon->rotateSpeed = 100;
    Frames(1);
    weapon->StopShooting();
    Frames(60);
    EXPECT_TRUE(gLaunches.empty());
    // 1 + 60 frames are 1.22 s; the frame before StopShooting() counts as well.
    EXPECT_NEAR(weapon->transform().eulerAngles().z, 100 * 1.22f, 1e-2f);
    weapon->StartShooting();
    Frames(27);
    EXPECT_EQ(gLaunches.size(), 1u);
}

} // namespace
