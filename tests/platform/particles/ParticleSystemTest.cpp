/*
 * Checks the particle system's emission, playback, motion, looks and scene loading by running an
 * engine in fixed 0.02 s frames. Make creates a system with quiet defaults, applies the test's
 * changes and only then adds it to an object; the test plays it or emits by hand, advances with
 * Frames and reads the live count or the quads. Expected numbers follow from frame counts, 50
 * frames being one second. The random generator is seeded before each test, so random starts
 * repeat.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "AllocationCounter.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/particles/ParticleSystem.h"

using namespace platform;

namespace {

class ParticleTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    ParticleTest() {
        Random::Seed(7);
    }
    ~ParticleTest() override {}
    void Frames(int n) { engine.Run(n, kFrame); }

    // A system set up by `setup` before it joins its object (so playOnAwake sees the settings).
    // Defaults here: long lives, no rate, not playing.
    ParticleSystem* Make(GameObject* o, const std::function<void(ParticleSystem&)>& setup = {}) {
        // Ownership passes to the engine with the move. The returned pointer is for use while the
        // object lives, and the cast holds because the component added is the ParticleSystem made
        // here.
        auto ps = std::make_unique<ParticleSystem>();
        ps->startLifetime = 10;
        ps->emission.rateOverTime = 0;
        ps->playOnAwake = false;
        if (setup) setup(*ps);
        return static_cast<ParticleSystem*>(engine.AddComponent(*o, std::move(ps)));
    }
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& setup = {}) {
        return Make(engine.CreateObject("Effect"), setup);
    }
    static std::vector<ParticleQuad> Quads(const ParticleSystem& ps) {
        std::vector<ParticleQuad> q;
        ps.AppendQuads(q);
        return q;
    }

    Engine engine;
};

// --- emission -----------------------------------------------------------------------------

TEST_F(ParticleTest, RateEmitsItsCountPerSecondOnGameTime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10;
        p.playOnAwake = true;
    });
    EXPECT_TRUE(ps->isPlaying()) << "playOnAwake";
    // Fifty frames make one second, so 10 a second gives 10. No particle dies within the test, as
    // Make sets a 10 s life.
    Frames(50);
    EXPECT_EQ(ps->particleCount(), 10);
    Frames(50);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, BurstsFireAtTheirTimesRepeatTheirCyclesAndReArmEachLoop) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        // The second burst fires three times, at 0.5, 0.6 and 0.7 s, with 5 particles each. The
        // totals are 30 at the start, 35 by 0.54 s, 45 by 0.8 s, and 75 at 1.04 s once the next
        // loop repeats the first burst.
        p.duration = 1;
        p.emission.bursts = {{.time = 0, .count = 30}, {.time = 0.5f, .count = 5, .cycles = 3, .interval = 0.1f}};
    });
    ps->Play();
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 30);
    // The checks at 0.48 and 0.54 s lie on either side of 0.5, so small rounding in the summed
    // time does not shift the burst across them.
    Frames(23); // 0.48 s
    EXPECT_EQ(ps->particleCount(), 30);
    Frames(3); // 0.54 s
    EXPECT_EQ(ps->particleCount(), 35);
    Frames(13); // 0.8 s
    EXPECT_EQ(ps->particleCount(), 45);
    Frames(12); // 1.04 s: the next cycle
    EXPECT_EQ(ps->particleCount(), 75);
}

TEST_F(ParticleTest, ANonLoopingSystemEmitsForItsDurationAndPlaysUntilItsLastParticleDies) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.duration = 1;
        p.looping = false;
        p.emission.rateOverTime = 10;
        p.startLifetime = 0.5f;
    });
    ps->Play();
    Frames(50);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    // A particle born at the end of emission lives 0.5 s, or 25 frames; one more frame leaves room
    // for rounding.
    Frames(26);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ParticlesEndWithTheirLifetime) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.startLifetime = 0.5f; });
    ps->Emit(5);
    EXPECT_EQ(ps->particleCount(), 5);
    EXPECT_FALSE(ps->isPlaying()) << "Emit alone does not play";
    Frames(24);
    EXPECT_EQ(ps->particleCount(), 5);
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, EmitAndTheRateStopAtMaxParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.maxParticles = 20;
        p.emission.rateOverTime = 100;
    });
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 20);
    ps->Play();
    Frames(20);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, ARateBeyondAnyCountStillFillsToMaxParticles) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.maxParticles = 20;
        // 3e38 is close to the largest float. One frame asks for 3e38 * 0.02 = 6e36 particles, so
        // the amount has to be limited before it becomes an int, where the conversion would be
        // undefined.
        p.emission.rateOverTime = 3e38f; // a frame's worth is far past int
    });
    ps->Play();
    Frames(2);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(ParticleTest, EmissionOffStopsRateAndBurstsButNotEmit) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10;
        p.emission.bursts = {{.time = 0, .count = 10}};
        p.emission.enabled = false;
    });
    ps->Play();
    Frames(50);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
    ps->emission.enabled = true;
    Frames(50);
    // Only one second of rate is added, 3 + 10 = 13: the second spent switched off is not made up,
    // and the burst at time 0 does not fire late.
    EXPECT_EQ(ps->particleCount(), 13);
}

// --- play, stop, clear --------------------------------------------------------------------

TEST_F(ParticleTest, StopLetsParticlesRunOutWhileStopAndClearEndsAtOnce) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10;
        p.startLifetime = 1;
    });
    ps->Play();
    Frames(50);
    const int n = ps->particleCount();
    EXPECT_GT(n, 5);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "live particles keep it playing";
    Frames(1);
    EXPECT_LE(ps->particleCount(), n);
    // With the 1 s life, 51 frames after Stop are enough for even the newest particle to die.
    Frames(50);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->Play();
    Frames(50);
    EXPECT_GT(ps->particleCount(), 5);
    ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, ClearRemovesParticlesButEmissionGoesOn) {
    ParticleSystem* ps = Make([](ParticleSystem& p) { p.emission.rateOverTime = 10; });
    ps->Play();
    Frames(50);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isEmitting());
    Frames(50);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleTest, PlayStopAndClearReachChildSystemsOnlyWhenAsked) {
    GameObject* root = engine.CreateObject("Root");
    GameObject* child = engine.CreateObject("Child", &root->transform());
    GameObject* grandchild = engine.CreateObject("Grandchild", &child->transform());
    auto rate = [](ParticleSystem& p) { p.emission.rateOverTime = 10; };
    ParticleSystem* a = Make(root, rate);
    ParticleSystem* b = Make(child, rate);
    ParticleSystem* c = Make(grandchild, rate);
    // Play and Clear include child systems by default, down to the grandchild; passing false keeps
    // the call to this one.
    a->Play(false);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    a->Play();
    EXPECT_TRUE(b->isPlaying());
    EXPECT_TRUE(c->isPlaying());
    Frames(50);
    EXPECT_EQ(c->particleCount(), 10);
    a->Clear(false);
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_EQ(b->particleCount(), 10);
    a->Clear();
    EXPECT_EQ(c->particleCount(), 0);
    a->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(b->isPlaying());
    EXPECT_FALSE(c->isPlaying());
}

TEST_F(ParticleTest, DeactivationClearsAndActivationPlaysAgainWithPlayOnAwake) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10;
        p.playOnAwake = true;
    });
    Frames(50);
    // No frame runs between the SetActive calls and their checks, so deactivating and activating
    // must act at once.
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(Quads(*ps).empty());
    ps->gameObject().SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, TimeScaleZeroFreezesEverything) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10;
        p.startSpeed = 1;
        p.startLifetime = 1;
    });
    ps->Play();
    // After 0.6 s with a 1 s life no particle has died, so index 0 can stay the same particle
    // through the last comparison.
    Frames(30);
    const auto before = Quads(*ps);
    const float cycle = ps->time();
    Time::SetTimeScale(0);
    Frames(200);
    const auto after = Quads(*ps);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].centre, before[i].centre);
    EXPECT_EQ(ps->time(), cycle);
    Time::SetTimeScale(1);
    Frames(1);
    EXPECT_NE(Quads(*ps)[0].centre, before[0].centre);
}

// --- motion and looks ---------------------------------------------------------------------

TEST_F(ParticleTest, ShapesAimParticlesAndGravityPullsThemDown) {
    ParticleSystem* point = Make([](ParticleSystem& p) {
        p.shape.type = ParticleShapeType::Point;
        p.startSpeed = 2;
    });
    point->transform().SetPosition({3, 1, 0});
    point->Emit(20);
    ParticleSystem* cone = Make([](ParticleSystem& p) {
        // With no radius and no angle the cone becomes a single ray along the emitter's up, so
        // after 0.5 s at speed 1 each particle is 0.5 along -x.
        p.shape.radius = 0;
        p.shape.angle = 0;
        p.startSpeed = 1;
        p.simulationSpace = SimulationSpace::World;
    });
    cone->transform().SetEulerAngles({0, 0, 90}); // up turns to -x
    cone->Emit(3);
    ParticleSystem* falling = Make([](ParticleSystem& p) {
        p.startSpeed = 0;
        p.gravityModifier = 1;
    });
    falling->Emit(1);
    Frames(25);
    // Only the distance is checked for the point shape, not the direction: speed 2 for 0.5 s is 1
    // unit from the emitter.
    for (const auto& q : Quads(*point)) EXPECT_NEAR(Vec3::Distance(q.centre, {3, 1, 0}), 1.0f, 1e-4f);
    for (const auto& q : Quads(*cone)) {
        EXPECT_NEAR(q.centre.x, -0.5f, 1e-4f);
        EXPECT_NEAR(q.centre.y, 0.0f, 1e-4f);
    }
    Frames(25);
    const float y = Quads(*falling)[0].centre.y;
    // With g at 9.81, fifty steps fall 4.81 if position is advanced before velocity and 5.00 if
    // after, so the bounds admit either order.
    EXPECT_LT(y, -4.8f); // about g / 2 after a second
    EXPECT_GT(y, -5.1f);
}

TEST_F(ParticleTest, LocalParticlesRideWithTheEmitterAndWorldOnesStayBehind) {
    ParticleSystem* local = Make([](ParticleSystem& p) {
        p.startSpeed = 0;
        p.shape.radius = 0;
    });
    ParticleSystem* world = Make([](ParticleSystem& p) {
        p.startSpeed = 0;
        p.shape.radius = 0;
        p.simulationSpace = SimulationSpace::World;
    });
    local->Emit(1);
    world->Emit(1);
    // Moving the emitter after the emission tells the spaces apart: a local particle is placed
    // relative to the emitter and shifts with it, a world one keeps the place of its birth.
    local->transform().SetPosition({4, 0, 0});
    world->transform().SetPosition({4, 0, 0});
    Frames(1);
    EXPECT_EQ(Quads(*local)[0].centre, (Vec3{4, 0, 0}));
    EXPECT_EQ(Quads(*world)[0].centre, (Vec3{0, 0, 0}));
}

TEST_F(ParticleTest, SizeAndColourFollowTheirKeysOverEachLife) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.startLifetime = 1;
        p.startSize = 2;
        p.startColor = Color{1, 0.5f, 1, 1};
        p.sizeOverLifetime = {{1, 0}, {0, 1}}; // unsorted on purpose
        p.colorOverLifetime = {{0, Color{1, 1, 1, 1}}, {0.5f, Color{1, 1, 1, 0.2f}}, {1, Color{0, 0, 0, 0}}};
    });
    ps->Play();
    ps->Emit(1);
    Frames(25);
    const ParticleQuad q = Quads(*ps)[0];
    // Half way through the life the size factor is 0.5, so the size is 2 * 0.5 = 1. Key colours
    // multiply the start colour, so green is 0.5 * 1 = 0.5.
    EXPECT_NEAR(q.size, 1.0f, 1e-4f);
    EXPECT_NEAR(q.color.a, 0.2f, 1e-4f);
    EXPECT_NEAR(q.color.g, 0.5f, 1e-4f);
    Frames(12);
    // At 37 frames the age is 0.74, which is 0.48 of the way from the 0.5 key to the last one, so
    // alpha is 0.2 * (1 - 0.48) = 0.104.
    EXPECT_NEAR(Quads(*ps)[0].color.a, 0.2f * 0.52f, 1e-3f);
}

TEST_F(ParticleTest, ASeededRunRepeatsExactly) {
    auto run = [this] {
        // Seeding inside the run gives both runs the same sequence, whatever was drawn before.
        Random::Seed(99);
        ParticleSystem* ps = Make([](ParticleSystem& p) {
            p.shape.type = ParticleShapeType::Circle;
            p.startSpeed = FloatRange(1, 3);
            p.startSize = FloatRange(0.1f, 0.5f);
            p.startColor = ColorRange(Color{1, 0, 0, 1}, Color{0, 0, 1, 1});
            p.startRotation = FloatRange(0, 360);
            p.emission.rateOverTime = 40;
        });
        ps->Play();
        Frames(30);
        auto q = Quads(*ps);
        // The first system has to be gone before the second run, since its own emission would draw
        // from the shared generator and change the sequence.
        engine.Destroy(&ps->gameObject());
        Frames(1);
        return q;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    // Guards against two empty runs that would compare equal; 0.6 s at 40 a second gives about 24.
    ASSERT_GT(first.size(), 5u);
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].centre, second[i].centre);
        EXPECT_EQ(first[i].size, second[i].size);
        EXPECT_EQ(first[i].color, second[i].color);
        EXPECT_EQ(first[i].rotation, second[i].rotation);
    }
}

TEST_F(ParticleTest, AFrameAllocatesNothingOnceThePoolIsMade) {
    ParticleSystem* ps = Make([](ParticleSystem& p) {
        p.maxParticles = 500;
        p.startLifetime = 0.3f;
        // At 2000 a second a frame emits 40, and a 0.3 s life spans 15 frames. That would be 600
        // live particles, so the limit of 500 is reached and room comes only from particles that
        // die.
        p.emission.rateOverTime = 2000;
        p.emission.bursts = {{.time = 0, .count = 50, .cycles = 0, .interval = 0.1f}};
        p.duration = 0.5f;
    });
    ps->Play();
    std::vector<ParticleQuad> quads;
    // Reserved to the maximum, and clear keeps the capacity, so the test's own vector does not
    // allocate in the loop.
    quads.reserve(500);
    ps->Simulate(kFrame);
    testing_support::StartCountingAllocations();
    for (int i = 0; i < 200; ++i) {
        ps->Simulate(kFrame);
        quads.clear();
        ps->AppendQuads(quads);
    }
    EXPECT_EQ(testing_support::StopCountingAllocations(), 0);
    EXPECT_EQ(ps->particleCount(), 500) << "the pool runs full";
}

// --- scene files --------------------------------------------------------------------------

TEST_F(ParticleTest, DesignerFieldsReadFromASceneIncludingRangesModulesAndNamedEnums) {
    RegisterParticleComponents();
    LogCapture log;
    // The text tries different spellings of a range: a two-item list, an object with min and max,
    // and a single number. Colours come as hex or as a list, where a missing alpha becomes 1.
    engine.LoadSceneData(ParseSceneText(R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem",
        "fields": {"duration": 2, "looping": false, "startLifetime": [1, 2], "startSpeed": {"min": 3, "max": 4},
                   "startSize": 0.5, "startColor": {"min": "#ff0000", "max": [0, 0, 1]},
                   "simulationSpace": "World", "maxParticles": 64, "playOnAwake": false,
                   "emission": {"enabled": false, "rateOverTime": 3, "bursts": [{"time": 0.1, "count": 7}]},
                   "shape": {"type": "Circle", "radius": 0.25, "emitFromEdge": true},
                   "sizeOverLifetime": [{"time": 0, "size": 1}, {"time": 1, "size": 0}],
                   "colorOverLifetime": [{"time": 1, "color": [1, 1, 1, 0]}],
                   "sortingOrder": 3, "spriteName": "Spark"}}]}]})",
                                        "test.json", "Test"));
    engine.Step(0);
    // Bad values are reported in the log, so an empty one also speaks for fields that are not
    // checked one by one below.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Joined();
    GameObject* o = engine.Find("Sparks");
    ASSERT_NE(o, nullptr);
    auto* ps = o->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->duration, 2.0f);
    EXPECT_FALSE(ps->looping);
    EXPECT_EQ(ps->startLifetime.min, 1.0f);
    EXPECT_EQ(ps->startLifetime.max, 2.0f);
    EXPECT_EQ(ps->startSpeed.max, 4.0f);
    EXPECT_EQ(ps->startSize.min, 0.5f);
    EXPECT_EQ(ps->startColor.min, (Color{1, 0, 0, 1}));
    EXPECT_EQ(ps->startColor.max, (Color{0, 0, 1, 1}));
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(ps->maxParticles, 64);
    EXPECT_FALSE(ps->emission.enabled);
    ASSERT_EQ(ps->emission.bursts.size(), 1u);
    EXPECT_EQ(ps->emission.bursts[0].count, 7);
    EXPECT_EQ(ps->shape.type, ParticleShapeType::Circle);
    EXPECT_TRUE(ps->shape.emitFromEdge);
    EXPECT_EQ(ps->sizeOverLifetime.size(), 2u);
    EXPECT_EQ(ps->colorOverLifetime[0].color.a, 0.0f);
    EXPECT_EQ(ps->sortingLayerName, "ParticleLayer") << "the default layer";
    EXPECT_EQ(ps->sortingOrder, 3);
    EXPECT_EQ(ps->spriteName, "Spark");
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, BadValuesAreReportedAndAFallbackUsed) {
    RegisterParticleComponents();
    LogCapture log;
    // Each bad value has its own fallback: an unknown shape name gives Cone, a number in place of
    // a space name gives Local, and a limit that fits an int but is far too large is cut to
    // 100000.
    engine.LoadSceneData(ParseSceneText(R"({"objects": [{"name": "Sparks", "components": [{"type": "ParticleSystem",
        "fields": {"shape": {"type": "Star"}, "simulationSpace": 5, "maxParticles": 2000000000}}]}]})",
                                        "test.json", "Test"));
    engine.Step(0);
    auto* ps = engine.Find("Sparks")->GetComponent<ParticleSystem>();
    EXPECT_EQ(ps->shape.type, ParticleShapeType::Cone);
    EXPECT_EQ(ps->simulationSpace, SimulationSpace::Local);
    EXPECT_TRUE(log.Contains("type")) << log.Joined();
    EXPECT_TRUE(log.Contains("simulationSpace")) << log.Joined();
    EXPECT_TRUE(log.Contains("maxParticles 2000000000")) << log.Joined();
    EXPECT_EQ(ps->maxParticles, 100000) << "no reservation of gigabytes";
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 10);
}

} // namespace
