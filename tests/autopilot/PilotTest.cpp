#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/autopilot/Pilot.h"

using autopilot::Body;
using autopilot::Pilot;
using autopilot::PilotView;
using platform::Vec2;

namespace {

PilotView Field(Vec2 ship) {
    PilotView v;
    v.ship = ship;
    v.shipRadius = 0.4f;
    v.shipSpeed = 5.5f;
    v.areaMin = {-8.8f, -4.9f};
    v.areaMax = {8.8f, 2.4f};
    return v;
}

// Where holding the stick for `seconds` takes the ship, inside the area.
Vec2 After(const PilotView& v, Vec2 stick, float seconds) {
    Vec2 p = v.ship + stick * (v.shipSpeed * seconds);
    p.x = std::clamp(p.x, v.areaMin.x, v.areaMax.x);
    p.y = std::clamp(p.y, v.areaMin.y, v.areaMax.y);
    return p;
}

TEST(PilotTest, MovesOutOfTheWayOfAShotHeadingAtTheShip) {
    struct Case {
        std::string name;
        Vec2 ship, shot, velocity;
    };
    const std::vector<Case> cases = {
        {"from above", {0, -2}, {0, 1}, {0, -6.5f}},
        {"from the right", {0, -2}, {3.5f, -2}, {-6.5f, 0}},
        {"from above left", {0, -2}, {-2.5f, 0.5f}, {4.6f, -4.6f}},
        {"beside an edge", {-8.6f, -2}, {-8.6f, 1.5f}, {0, -6.5f}},
    };
    for (const Case& c : cases) {
        PilotView v = Field(c.ship);
        v.shots.push_back({c.shot, c.velocity, 0.19f});
        Pilot pilot;
        const Vec2 stick = pilot.Decide(v);
        // Where the shot crosses the ship's spot, the ship is no longer there.
        const float t = (c.shot - c.ship).Length() / c.velocity.Length();
        const Vec2 shotThen = c.shot + c.velocity * t;
        EXPECT_GT((After(v, stick, t) - shotThen).Length(), 0.4f + 0.19f) << c.name;
        EXPECT_GE(pilot.Cost(v, {0, 0}), 1000) << c.name << ": staying would be a hit";
    }
}

TEST(PilotTest, KeepsAwayFromAChaserClosingIn) {
    PilotView v = Field({0, -2});
    v.enemies.push_back({{1.2f, -2}, {-1.9f, 0}, 0.36f});
    const Vec2 stick = Pilot().Decide(v);
    EXPECT_LT(stick.x, 0) << "away from it, not into it";
}

TEST(PilotTest, GoesForAnItemWhenNothingThreatens) {
    PilotView v = Field({0, -2});
    v.items.push_back({{3, -2}, {0, 0}, 0.3f});
    const Vec2 stick = Pilot().Decide(v);
    EXPECT_GT(stick.x, 0.7f);
    EXPECT_LT(std::abs(stick.y), 0.4f);
}

TEST(PilotTest, LeavesAnItemBehindAShotsPath) {
    // The item lies straight ahead, but a shot is about to sweep through the way to it.
    PilotView v = Field({0, -2});
    // At full stick the ship reaches x = 2.1 just as the shot comes down there.
    v.items.push_back({{3.5f, -2}, {0, 0}, 0.3f});
    v.shots.push_back({{2.1f, 0.5f}, {0, -6.5f}, 0.19f});
    Pilot pilot;
    const Vec2 stick = pilot.Decide(v);
    EXPECT_LT(pilot.Cost(v, stick), 1000) << "the move it picks is not a hit";
    EXPECT_GE(pilot.Cost(v, {1, 0}), 1000) << "the straight way would be";
}

TEST(PilotTest, StaysInsideTheAreaAndOffItsCorners) {
    struct Case {
        std::string name;
        Vec2 ship;
    };
    const std::vector<Case> cases = {
        {"right edge", {8.7f, -1}}, {"left edge", {-8.7f, -1}}, {"top edge", {0, 2.35f}},
        {"bottom left corner", {-8.7f, -4.8f}}, {"top right corner", {8.7f, 2.35f}},
    };
    for (const Case& c : cases) {
        PilotView v = Field(c.ship);
        Pilot pilot;
        Vec2 p = v.ship;
        for (int frame = 0; frame < 60; ++frame) {
            v.ship = p;
            p = After(v, pilot.Decide(v), 1.0f / 60);
            ASSERT_GE(p.x, v.areaMin.x);
            ASSERT_LE(p.x, v.areaMax.x);
            ASSERT_GE(p.y, v.areaMin.y);
            ASSERT_LE(p.y, v.areaMax.y);
        }
        const float gap = std::min({p.x - v.areaMin.x, v.areaMax.x - p.x, p.y - v.areaMin.y, v.areaMax.y - p.y});
        EXPECT_GT(gap, 1.0f) << c.name << ": a second later it is off the edge";
    }
}

TEST(PilotTest, HoldsStillWhenAllIsQuietAtHome) {
    // Home is the middle, three tenths up the area; nothing around: no reason to move.
    PilotView v = Field({0, -4.9f + 7.3f * 0.3f});
    const Vec2 stick = Pilot().Decide(v);
    EXPECT_EQ(stick, Vec2(0, 0));
}

} // namespace
