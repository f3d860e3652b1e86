/*
 * Runs the prop spawner frame by frame from an in-memory template and checks where, when and in
 * what drawing order its props appear. The fixture builds a spawner whose shortest and longest
 * waits are equal, so one prop comes each second after a first frame that starts the wait, and its
 * injected clock makes the random draws repeatable. Props are found again by the name prefix they
 * take from the template.
 */
#include <vector>

#include "SceneryFixture.h"
#include "platform/Random.h"
#include "platform/render/RenderSystem.h"
#include "scenery/BackgroundPropSpawner.h"

using namespace platform;

namespace {

class PropSpawnerTest : public scenery_test::SceneryTest {
protected:
    PropSpawnerTest() {
        files->Add("templates/Prop.json", R"({"object": {"name": "Prop", "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "unit", "sortingLayerName": "Default", "sortingOrder": 2}},
            {"type": "Rigidbody2D", "fields": {"bodyType": 1, "gravityScale": 0}}]}})");
    }
    BackgroundPropSpawner* MakeSpawner(float minSpeed, float maxSpeed, int clock = 321) {
        GameObject* o = engine.CreateObject("Props");
        // Kept inactive until the fields are set, so the component starts with the values below
        // and not with its defaults.
        o->SetActive(false);
        o->transform().SetPosition({0, 0, 4});
        auto* s = o->AddComponent<BackgroundPropSpawner>();
        s->backgroundProp = TemplateRef("Prop");
        s->leftSpawnPosX = -10;
        s->rightSpawnPosX = 10;
        s->minSpawnPosY = -3;
        s->maxSpawnPosY = 3;
        s->minTimeBetweenSpawns = s->maxTimeBetweenSpawns = 1;
        s->minSpeed = minSpeed;
        s->maxSpeed = maxSpeed;
        s->millisecondsOfDay = [clock] { return clock; };
        o->SetActive(true);
        return s;
    }
    std::vector<GameObject*> Props() {
        std::vector<GameObject*> all, props;
        engine.AllActiveObjects(all);
        // Matches by prefix so that a suffix on a spawned copy's name does no harm; the spawner
        // itself is named Props and has to be left out.
        for (GameObject* o : all)
            if (o->name.rfind("Prop", 0) == 0 && o->name != "Props") props.push_back(o);
        return props;
    }
};

TEST_F(PropSpawnerTest, EqualWaitsSpawnAtAFixedRhythmAndPropsThatNeverLeaveStay) {
    MakeSpawner(0, 0);
    std::vector<size_t> counts;
    Frames(1); // its first frame starts the wait
    for (int second = 0; second < 5; ++second) {
        Frames(50);
        counts.push_back(Props().size());
    }
    EXPECT_EQ(counts, (std::vector<size_t>{1, 2, 3, 4, 5}));
    for (GameObject* p : Props()) {
        const Vec3 at = p->transform().position();
        EXPECT_TRUE(at.x == -10 || at.x == 10) << at.x;
        EXPECT_EQ(at.x < 0, p->transform().localScale().x < 0) << "a right-moving prop is mirrored";
        EXPECT_GE(at.y, -3);
        EXPECT_LE(at.y, 3);
        EXPECT_EQ(at.z, 4) << "at the spawner's depth";
    }
}

TEST_F(PropSpawnerTest, PropsCrossAndAreRemovedPastTheFarSide) {
    MakeSpawner(20, 20);
    // One starting frame plus 50 frames of 0.02 s give the first prop. A second one is due 50
    // frames later, before the test ends, so the first is tracked by reference and not by count.
    Frames(51);
    auto props = Props();
    ASSERT_EQ(props.size(), 1u);
    const ObjectRef first(props[0]);
    const bool left = props[0]->transform().position().x > 0;
    Frames(40); // 0.8 s at 20 units a second: 16 units, not yet past the far side
    ASSERT_TRUE(first);
    // From 10 the prop travels 16 units to -6, or the mirror of that; the half unit of slack
    // covers one frame's step of 0.4.
    EXPECT_NEAR(first->transform().position().x, left ? -6 : 6, 0.5f);
    Frames(15);
    EXPECT_FALSE(first) << "past " << (left ? "-10.5" : "10.5");
}

TEST_F(PropSpawnerTest, TheInjectedClockFixesTheDrawsAndTheGamesGeneratorIsLeftAlone) {
    Random::Seed(99);
    auto positions = [&](int clock) {
        for (GameObject* p : Props()) engine.Destroy(p);
        if (GameObject* s = engine.Find("Props")) engine.Destroy(s);
        Frames(1);
        MakeSpawner(0, 0, clock);
        Frames(1 + 50 * 4);
        std::vector<float> ys;
        for (GameObject* p : Props()) ys.push_back(p->transform().position().y);
        return ys;
    };
    const auto a = positions(321), b = positions(321), c = positions(322);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The value read after three spawner runs matches the first one after reseeding only if the
    // runs drew nothing in between.
    const float next = Random::Value();
    Random::Seed(99);
    EXPECT_EQ(next, Random::Value()) << "the engine's generator was not drawn from";
}

TEST_F(PropSpawnerTest, PropsDrawBetweenTheSkyAndTheNearStars) {
    MakeCamera();
    SpriteRenderer* sky = MakeSprite("Sky", {20, 12, 1});
    sky->sortingOrder = 0;
    SpriteRenderer* stars = MakeSprite("NearStars", {20, 12, 1});
    stars->sortingOrder = 3;
    BackgroundPropSpawner* s = MakeSpawner(0, 0);
    // The view reaches 5 * 1600 / 900 = 8.9 units to either side, so props at the usual 10 would
    // be outside it.
    s->leftSpawnPosX = -2; // on screen
    s->rightSpawnPosX = 2;
    Frames(101);
    ASSERT_EQ(Props().size(), 2u);
    std::vector<std::string> order;
    const DrawList& list = render.List();
    ASSERT_FALSE(list.Passes().empty());
    for (uint32_t i : list.Passes()[0].items) order.push_back(list.Item(i).renderer->gameObject().name);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order.front(), "Sky");
    EXPECT_EQ(order.back(), "NearStars");
}

} // namespace
