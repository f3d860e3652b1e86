#include "tools/autopilot/Pilot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

using platform::Vec2;

namespace autopilot {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kDirections = 16;

Vec2 ClampTo(Vec2 p, Vec2 lo, Vec2 hi) { return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y)}; }

// The least distance from the origin to the segment a..b: the closest approach of two bodies that
// move in straight lines over one step, given their offsets at its start and end.
float ClosestApproach(Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const float len2 = d.x * d.x + d.y * d.y;
    float t = len2 > 1e-9f ? -(a.x * d.x + a.y * d.y) / len2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    return (a + d * t).Length();
}

// The fan of moves tried: full stick in sixteen directions, half stick in eight, and staying.
const std::array<Vec2, kDirections + kDirections / 2 + 1>& Candidates() {
    static const auto list = [] {
        std::array<Vec2, kDirections + kDirections / 2 + 1> out{};
        int n = 0;
        for (int i = 0; i < kDirections; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kDirections;
            out[n++] = {std::cos(a), std::sin(a)};
        }
        for (int i = 0; i < kDirections; i += 2) out[n++] = out[i] * 0.5f;
        out[n] = {0, 0};
        return out;
    }();
    return list;
}

} // namespace

Pilot::Outlook Pilot::Play(const PilotView& view, Vec2 stick) const {
    const Settings& s = settings;
    const float dt = s.horizon / static_cast<float>(std::max(1, s.steps));
    const Vec2 velocity = stick * view.shipSpeed;
    const Body* item = nullptr;
    float itemStart = std::numeric_limits<float>::max();
    for (const Body& b : view.items) {
        const float d = (b.position - view.ship).Length();
        if (d < itemStart) {
            itemStart = d;
            item = &b;
        }
    }
    float itemGain = 0; // closeness gained on the item, summed over the steps: sooner is better
    bool picked = false;
    const Body* foe = nullptr;
    float foeStart = std::numeric_limits<float>::max();
    for (const Body& b : view.enemies) {
        const bool onScreen = b.position.x > view.areaMin.x && b.position.x < view.areaMax.x &&
                              b.position.y > view.areaMin.y && b.position.y < view.areaMax.y;
        const float d = (b.position - view.ship).Length();
        if (onScreen && d < foeStart) {
            foeStart = d;
            foe = &b;
        }
    }

    float threat = 0, cost = 0, weight = 1;
    Vec2 pos = view.ship;
    for (int i = 1; i <= s.steps; ++i) {
        const float t0 = dt * static_cast<float>(i - 1), t1 = dt * static_cast<float>(i);
        const Vec2 next = ClampTo(pos + velocity * dt, view.areaMin, view.areaMax);
        auto weigh = [&](const std::vector<Body>& bodies, float falloff) {
            for (const Body& b : bodies) {
                const float d = ClosestApproach(pos - (b.position + b.velocity * t0), next - (b.position + b.velocity * t1));
                const float gap = d - (b.radius + view.shipRadius + s.margin);
                if (gap < 0) threat += weight * s.hitCost * (1 - gap);
                else threat += weight * s.nearCost * std::exp(-gap / falloff);
            }
        };
        weigh(view.shots, s.shotFalloff);
        weigh(view.enemies, s.enemyFalloff);
        if (item) {
            // Once touched, it is picked up: the gain is whole from then on.
            const float d = (next - (item->position + item->velocity * t1)).Length();
            if (d < item->radius + view.shipRadius) picked = true;
            itemGain += picked ? itemStart : std::max(0.0f, itemStart - d);
        }
        pos = next;
        weight *= 0.9f;
    }

    // Edges and corners leave no way out: being near one costs, more so near two.
    for (float gap : {pos.x - view.areaMin.x, view.areaMax.x - pos.x, pos.y - view.areaMin.y, view.areaMax.y - pos.y}) {
        const float in = s.edgeMargin - gap;
        if (in > 0) cost += s.edgeCost * in * in;
    }
    const Vec2 home{(view.areaMin.x + view.areaMax.x) * 0.5f,
                    view.areaMin.y + (view.areaMax.y - view.areaMin.y) * s.homeHeight};
    Outlook out;
    out.danger = threat;
    out.posture = cost + s.homeCost * (pos - home).Length();
    out.itemProgress = itemGain / static_cast<float>(std::max(1, s.steps));
    const float range = std::max(s.closeRange, s.engageRange - s.closeInRate * std::max(0.0f, view.stalled - 3));
    if (foe) out.engageGap = std::max(0.0f, (pos - (foe->position + foe->velocity * s.horizon)).Length() - range);
    return out;
}

float Pilot::Cost(const PilotView& view, Vec2 stick) const {
    const Outlook o = Play(view, stick);
    float cost = o.danger + o.posture + settings.turnCost * (stick - last).Length();
    // The longer nothing goes down, the harder it presses in.
    cost += settings.engageCost * (1 + settings.pressRate * std::max(0.0f, view.stalled - 3)) * o.engageGap;
    if (o.danger < settings.safeCost) cost -= settings.itemGain * o.itemProgress;
    return cost;
}

Vec2 Pilot::Decide(const PilotView& view) {
    Vec2 best{};
    float bestCost = std::numeric_limits<float>::max();
    for (Vec2 c : Candidates()) {
        const float cost = Cost(view, c);
        if (cost < bestCost) {
            bestCost = cost;
            best = c;
        }
    }
    last = best;
    return best;
}

} // namespace autopilot
