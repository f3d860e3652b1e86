/*
 * Turns the live scene into the numbers of a PilotView. Look measures the ship and the open area,
 * then passes enemies, items and shots through See, which notes each position in now and searches
 * before for the same object. The two lists swap at the end of a Look that found a ship, so an
 * object has a measured velocity from its second sighting on.
 */
#include "tools/autopilot/SceneEyes.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Camera.h"

using namespace platform;

namespace autopilot {

namespace {

Vec2 Flat(Vec3 p) { return {p.x, p.y}; }

} // namespace

Body SceneEyes::See(const GameObject& o, float dt, float fallbackRadius) {
    Body b;
    b.position = Flat(o.transform().position());
    b.radius = fallbackRadius;
    if (auto* c = o.GetComponent<Collider2D>()) {
        const Vec2 e = c->bounds().extents();
        // The larger side counts: extents of 1.5 by 0.5 give radius 1.5. Extents of zero keep the
        // fallback.
        if (e.x > 0 || e.y > 0) b.radius = std::max(e.x, e.y);
    }
    const ObjectRef ref(o);
    for (const Seen& s : before)
        if (s.ref == ref) {
            // Moving from x 2 to 2.5 in 0.1 s gives 5 a second. A dt of zero would divide by zero,
            // so velocity then keeps its default.
            if (dt > 0) b.velocity = (b.position - s.position) / dt;
            break;
        }
    now.push_back({ref, b.position});
    return b;
}

bool SceneEyes::Look(float dt, PilotView& view) {
    Engine& engine = Engine::Current();
    GameObject* ship = engine.FindWithTag("Player");
    if (!ship) return false;
    now.clear();
    view.ship = Flat(ship->transform().position());
    if (auto* c = ship->GetComponent<Collider2D>()) {
        const Vec2 e = c->bounds().extents();
        if (e.x > 0 || e.y > 0) view.shipRadius = std::max(e.x, e.y);
    }
    if (Camera* cam = Camera::main()) {
        const Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0}), hi = cam->ViewportToWorldPoint({1, 1, 0});
        view.areaMin = {lo.x + settings.inset, lo.y + settings.inset};
        // With the default settings, a top edge at y 5 becomes 5 - 2.5 - 0.05 = 2.45.
        view.areaMax = {hi.x - settings.inset, hi.y - settings.topBand - settings.inset};
    }

    view.enemies.clear();
    found.clear();
    engine.FindGameObjectsWithTag("Enemy", found);
    for (GameObject* o : found) view.enemies.push_back(See(*o, dt, 0.5f));
    // A shot that hits nothing for long wants a closer look.
    if (view.enemies.empty() || view.enemies.size() < enemiesBefore) stalled = 0;
    else stalled += dt;
    // Kept for the next comparison: going from 3 enemies to 2 resets the stall time, staying at 3
    // or rising to 4 adds dt.
    enemiesBefore = view.enemies.size();
    view.stalled = stalled;

    view.items.clear();
    found.clear();
    engine.FindGameObjectsWithTag("Magnet", found);
    for (GameObject* o : found) view.items.push_back(See(*o, dt, 0.3f));

    view.shots.clear();
    found.clear();
    engine.AllActiveObjects(found);
    for (GameObject* o : found)
        if (o->layer == settings.enemyShotLayer && o->GetComponent<Collider2D>()) view.shots.push_back(See(*o, dt, 0.2f));

    // This look's positions become the next one's reference; the old list is cleared when the next
    // Look starts.
    std::swap(before, now);
    return true;
}

} // namespace autopilot
