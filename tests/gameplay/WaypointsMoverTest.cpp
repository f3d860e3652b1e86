// Waypoint movers: the curve and index arithmetic of a path, the end modes with their visiting
// order, waits at marked waypoints, facing and mirroring, and the physics variant's steering.
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "gameplay/DelayWaypoint.h"
#include "gameplay/Path.h"
#include "gameplay/RigidbodyMover.h"
#include "gameplay/SplineCurve.h"
#include "gameplay/WaypointsMover.h"
#include "platform/Log.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

namespace {

// Runs waypoint movers frame by frame in a small engine and checks where they stand, which
// waypoint they head for and when they stop. The fixture builds a path with child waypoints and
// then a mover that points at it. The tests set further fields before the first frame, because
// that is when the mover jumps to its start waypoint. A frame lasts 0.02 s, so a mover covers
// speed * 0.02 units in it, and the frame counts and tolerances rest on that.
class MoverTest : public testing_support::EngineTest {
protected:
    MoverTest() { Log::SetStderr(false); }
    ~MoverTest() override { Log::SetStderr(true); }

    // A path through the points, its waypoints children of the path object.
    Path* MakePath(const std::vector<Vec3>& points, bool closed = false, bool curved = false) {
        GameObject* p = engine.CreateObject("Path");
        auto* path = p->AddComponent<Path>();
        path->IsClosed = closed;
        path->IsCurved = curved;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject* w = engine.CreateObject("W" + std::to_string(i));
            w->transform().SetPosition(points[i]);
            // The position is set before the parent. The path object stays at the origin, so the
            // points serve as world positions.
            w->transform().SetParent(&p->transform());
            path->Waypoints.push_back(ObjectRef(*w));
        }
        return path;
    }
    template <class M = WaypointsMover> M* MakeMover(Path* path, LoopType loop, float speed) {
        GameObject* o = engine.CreateObject("Mover");
        auto* m = o->AddComponent<M>();
        m->Path = path;
        m->LoopType = loop;
        m->Speed = speed;
        return m;
    }
    // The waypoints the mover heads for, in order, starting with the one it starts on.
    std::vector<int> Targets(WaypointsMover* m, int frames) {
        // The first frame puts the mover on its start waypoint and picks a target; before it
        // TargetIndex() has nothing to report. The leading 0 is assumed, not read, so this helper
        // fits only movers that start on waypoint 0.
        Frames(1);
        std::vector<int> seen{0};
        int last = m->TargetIndex();
        seen.push_back(last);
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            // Targets are sampled once a frame, so a step must stay shorter than a path segment or
            // a waypoint could go by unseen.
            if (m->TargetIndex() != last) seen.push_back(last = m->TargetIndex());
        }
        return seen;
    }
};

const std::vector<Vec3> kSquare{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};

TEST(SplineCurveTest, RunsFromTheSecondPointToTheThirdThroughTheCatmullRomShape) {
    SplineCurve c;
    c.ApplyPoints({0, 0}, {1, 0}, {2, 1}, {3, 1});
    EXPECT_EQ(c.GetPoint(0), (Vec2{1, 0}));
    EXPECT_FLOAT_EQ(c.GetPoint(1).x, 2);
    EXPECT_FLOAT_EQ(c.GetPoint(1).y, 1);
    // t = 0.5: 0.5 * (p1 * -1/8 ... ) worked by hand: (1.5, 0.5).
    EXPECT_NEAR(c.GetPoint(0.5f).x, 1.5f, 1e-5f);
    // At t = 0.5 the four points weigh -1/16, 9/16, 9/16 and -1/16, so y = 9/16 * 1 - 1/16 * 1 =
    // 0.5.
    EXPECT_NEAR(c.GetPoint(0.5f).y, 0.5f, 1e-5f);
}

TEST_F(MoverTest, SplineIndexesWrapOnClosedPathsAndClampOnOpenOnes) {
    // `want` holds the point behind the base, the base, and the two points ahead in the direction
    // of travel. On four points, base 0 going forward gives 3, 0, 1, 2 when closed. When open, the
    // missing point behind becomes 0 again, giving 0, 0, 1, 2.
    struct Case { bool closed; int base; bool forward; std::array<int, 4> want; };
    for (const Case& c : {Case{true, 0, true, {3, 0, 1, 2}}, Case{true, 3, true, {2, 3, 0, 1}},
                          Case{true, 0, false, {1, 0, 3, 2}}, Case{false, 0, true, {0, 0, 1, 2}},
                          Case{false, 3, true, {2, 3, 3, 3}}, Case{false, 1, false, {2, 1, 0, 0}}}) {
        Path* p = MakePath(kSquare, c.closed);
        EXPECT_EQ(p->GetSplinePointIndexes(c.base, c.forward), c.want) << c.closed << " " << c.base << " " << c.forward;
    }
    // Counting z would give sqrt(9 + 16 + 81), about 10.3, instead of the 3-4-5 triangle's 5.
    Path* p = MakePath({{0, 0, 0}, {3, 4, 9}});
    EXPECT_FLOAT_EQ(p->GetLength(0), 5) << "2D distance, z ignored";
    EXPECT_FLOAT_EQ(p->GetLength(1), 5) << "the last waypoint measures back to the first";
}

TEST_F(MoverTest, EndModesVisitTheWaypointsInTheirOrder) {
    // `points` takes that many corners from the front of the pentagon. With entryOnly the closed
    // loop goes from 4 straight to 1, so waypoint 0 is visited just once, at the start.
    struct Case { const char* name; LoopType loop; bool closed; bool entryOnly; int points; std::vector<int> want; };
    const std::vector<Vec3> pentagon{{0, 0, 0}, {2, 0, 0}, {3, 2, 0}, {1, 3, 0}, {-1, 2, 0}};
    for (const Case& c : {Case{"open loop", LoopType::Looped, false, false, 4, {0, 1, 2, 3, 0, 1, 2}},
                          Case{"open ping-pong", LoopType::PingPong, false, false, 4, {0, 1, 2, 3, 2, 1, 0, 1, 2}},
                          Case{"open one-way", LoopType::OneWay, false, false, 4, {0, 1, 2, 3}},
                          Case{"closed one-way", LoopType::OneWay, true, false, 4, {0, 1, 2, 3, 0}},
                          Case{"entry only, closed loop", LoopType::Looped, true, true, 5, {0, 1, 2, 3, 4, 1, 2}}}) {
        std::vector<Vec3> pts(pentagon.begin(), pentagon.begin() + c.points);
        // Speed 50 is 1 unit a frame and the shortest side is 2 units, so Targets() sees each
        // change of target.
        WaypointsMover* m = MakeMover(MakePath(pts, c.closed), c.loop, 50);
        m->shouldUseFirstWaypointOnlyOnEntry = c.entryOnly;
        std::vector<int> got = Targets(m, 60);
        // Looping modes run on past the expected list, so the surplus is cut off. A list that came
        // out too short keeps its length and fails the comparison.
        got.resize(std::min(got.size(), c.want.size()));
        EXPECT_EQ(got, c.want) << c.name;
        engine.Destroy(&m->gameObject());
    }
}

TEST_F(MoverTest, AnOpenLoopIsPlacedBackOnTheFirstWaypointAndAOneWayPathStopsOnItsLast) {
    WaypointsMover* loop = MakeMover(MakePath(kSquare), LoopType::Looped, 1);
    // This start position is far from the path, to show that the mover does not travel to its
    // start waypoint but is set down on it.
    loop->transform().SetPosition({5, 5, 0});
    Frames(1);
    EXPECT_NEAR(Vec3::Distance(loop->transform().position(), {0, 0, 0}), 0.02f, 1e-5f)
        << "it starts on its start waypoint and has made one step";
    // The three open sides are 6 units long, about 300 frames at speed 1. The cap of 1000 ends the
    // wait if the target never returns to 0.
    int frames = 0;
    while (loop->TargetIndex() != 0 && frames < 1000) Frames(1), ++frames;
    EXPECT_EQ(loop->transform().position(), (Vec3{0, 0, 0})) << "from the last waypoint it jumps to the first";

    WaypointsMover* once = MakeMover(MakePath(kSquare), LoopType::OneWay, 4);
    // 6 units at speed 4 take 1.5 s, or 75 frames, so the mover has long arrived after 200.
    Frames(200);
    EXPECT_FALSE(once->IsRunning());
    EXPECT_EQ(once->transform().position(), (Vec3{0, 2, 0}));
}

TEST_F(MoverTest, ADelayWaypointHoldsTheMoverForItsDelay) {
    Path* path = MakePath({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false);
    path->Waypoint(1)->AddComponent<DelayWaypoint>()->Delay = 2;
    WaypointsMover* m = MakeMover(path, LoopType::OneWay, 10);
    int held = 0;
    for (int i = 0; i < 300; ++i) {
        Frames(1);
        // IsRunning() is also false once a one-way path has ended, so the position is needed to
        // tell the wait at (1, 0) from the final stop at (2, 0).
        if (!m->IsRunning() && m->transform().position() == Vec3{1, 0, 0}) ++held;
    }
    EXPECT_NEAR(held, 100, 2) << "2 s at 50 frames a second";
    EXPECT_EQ(m->transform().position(), (Vec3{2, 0, 0})) << "and it heads on afterwards";
}

TEST_F(MoverTest, ACurvedPathPassesThroughItsWaypointsAndFlattensZ) {
    WaypointsMover* m = MakeMover(MakePath({{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}, true, true), LoopType::Looped, 2);
    float nearest1 = 100;
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        // The distance is taken to z = 0 although the waypoints lie at z = 3; had the mover kept
        // their z, it could never be below 3. A frame at speed 2 is nominally 0.04 units, so some
        // frame should fall within 0.05 of the waypoint.
        nearest1 = std::min(nearest1, Vec3::Distance(m->transform().position(), {2, 0, 0}));
        EXPECT_EQ(m->transform().position().z, 0) << "curve points are taken with z = 0";
    }
    EXPECT_LT(nearest1, 0.05f);
    EXPECT_GT(m->PassedWaypointsCount(), 2);
}

TEST_F(MoverTest, ACurvedOpenLoopOfOneWaypointStaysPutInsteadOfGoingRoundForever) {
    // The only segment leads from the waypoint to itself and has no length, so no step can be used
    // up on it. That Frames() returns at all is part of what is tested.
    WaypointsMover* m = MakeMover(MakePath({{1, 1, 0}}, false, true), LoopType::Looped, 1);
    Frames(20);
    EXPECT_EQ(m->transform().position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(m->TargetIndex(), 0);
    EXPECT_EQ(m->Direction(), (Vec3{0, 0, 0})) << "standing still normalises to zero, not to NaN";

    WaypointsMover* straight = MakeMover(MakePath({{2, 2, 0}}), LoopType::Looped, 1);
    Frames(20);
    EXPECT_EQ(straight->transform().position(), (Vec3{2, 2, 0}));
    EXPECT_EQ(straight->Direction(), (Vec3{0, 0, 0}));
}

TEST_F(MoverTest, APathWithoutWaypointsDisablesTheMover) {
    // The capture has to exist before the first frame, when the mover finds the path empty and
    // logs it.
    LogCapture log;
    WaypointsMover* m = MakeMover(MakePath({}), LoopType::Looped, 1);
    Frames(2);
    EXPECT_FALSE(m->enabled());
    EXPECT_GE(log.Find("the path has no waypoints"), 0);
}

TEST_F(MoverTest, AStartWaypointOutsideThePathFallsBackToTheFirst) {
    Path* path = MakePath(kSquare);
    // Speed 0.1 moves 0.002 units a frame, so after one frame the mover is still within 0.01 of
    // the waypoint it was placed on.
    WaypointsMover* m = MakeMover(path, LoopType::Looped, 0.1f);
    m->StartWaypoint = ObjectRef(*engine.CreateObject("Elsewhere"));
    Frames(1);
    EXPECT_LT(Vec3::Distance(m->transform().position(), {0, 0, 0}), 0.01f);
    WaypointsMover* n = MakeMover(path, LoopType::Looped, 0.1f);
    n->StartWaypoint = ObjectRef(*path->Waypoint(2));
    Frames(1);
    EXPECT_LT(Vec3::Distance(n->transform().position(), {2, 2, 0}), 0.01f);
    EXPECT_EQ(n->TargetIndex(), 3);
}

TEST_F(MoverTest, XFlipMirrorsWhenTravellingLeftAndBackWhenTravellingRight) {
    WaypointsMover* m = MakeMover(MakePath({{0, 0, 0}, {-3, 0, 0}}), LoopType::PingPong, 5);
    m->IsXFlipEnabled = true;
    // An x scale of 2 shows that mirroring changes the sign and keeps the size.
    m->transform().SetLocalScale({2, 1, 1});
    Frames(3);
    EXPECT_EQ(m->transform().localScale(), (Vec3{-2, 1, 0})) << "moving left mirrors; z scale becomes 0";
    while (m->IsForwardDirection()) Frames(1);
    // The flip follows actual movement, so the mover gets a few frames of travel to the right
    // after it has turned round.
    Frames(3);
    EXPECT_EQ(m->transform().localScale().x, 2) << "moving right again";
}

TEST_F(MoverTest, FacingFollowsTheWayButNotMovesBelowTheThreshold) {
    WaypointsMover* m = MakeMover(MakePath({{0, 0, 0}, {0, 5, 0}}), LoopType::Looped, 2);
    m->IsAlignToDirection = true;
    m->RotationOffset = -90;
    Frames(5);
    EXPECT_NEAR(m->transform().eulerAngles().z, 0, 0.01f) << "up (90) plus the offset";

    WaypointsMover* slow = MakeMover(MakePath({{0, 0, 0}, {0, 5, 0}}), LoopType::Looped, 0.02f); // 0.0004 a frame
    slow->IsAlignToDirection = true;
    // The way points to 90 degrees, so a mover that turned despite its tiny steps would leave 33.
    slow->transform().SetEulerAngles({0, 0, 33});
    Frames(10);
    EXPECT_NEAR(slow->transform().eulerAngles().z, 33, 0.01f) << "no camera: the limit is 0.001 a frame";
}

TEST_F(MoverTest, TheBodyMoverSteersByVelocityAndStopsTheBody) {
    engine.Add<PhysicsSystem>();
    Path* path = MakePath({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}});
    GameObject* o = engine.CreateObject("Body");
    auto* body = o->AddComponent<Rigidbody2D>();
    // Gravity does not act on a kinematic body, so its velocity is what the mover sets.
    body->bodyType = RigidbodyType2D::Kinematic;
    auto* m = o->AddComponent<RigidbodyMover>();
    m->Path = path;
    m->LoopType = LoopType::OneWay;
    m->Speed = 5;
    m->IsAlignToDirection = true;
    Frames(3);
    // The first leg has length 5 and direction (0.6, 0.8); times speed 5 that is (3, 4). Its angle
    // is atan2(4, 3), about 53.13 degrees.
    EXPECT_NEAR(body->velocity().x, 3, 1e-3f);
    EXPECT_NEAR(body->velocity().y, 4, 1e-3f);
    EXPECT_NEAR(m->TargetAngle(), 53.13f, 0.05f);
    EXPECT_GT(body->angularVelocity(), 0) << "turning towards the way it goes";
    // Both legs together are 10 units, 2 s or 100 frames at speed 5. A kinematic body keeps its
    // last velocity, so the mover must zero it at the end or the body would drift on.
    Frames(200);
    EXPECT_FALSE(m->IsRunning());
    EXPECT_EQ(body->velocity(), (Vec2{0, 0}));
}

} // namespace
