/*
 * Keeps 3D box colliders in reusable slots, tests them all against each other for overlaps, and
 * casts rays at them. FindPairs rebuilds the pair list and queues an enter event for each pair
 * with no side marked as delivered; flags carried over from the old list keep a delivered pair
 * from entering again. Pair keys are built from slot indexes, and generations tell apart colliders
 * that held the same index.
 */
#include "platform/physics/Boxes3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/GameObject.h"
#include "platform/physics/Collider3D.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {

namespace {

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

} // namespace

void Boxes3D::Add(Collider3D& c, uint32_t generation) {
    if (c.slot.value) return;
    int32_t i;
    if (!freeSlots.empty()) {
        i = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slots.emplace_back();
        i = int32_t(slots.size() - 1);
    }
    slots[size_t(i)] = {&c, &c, generation, true};
    // Stored as index plus one, so index 0 becomes 1 and zero stays free to mean unregistered.
    c.slot.value = i + 1;
}

bool Boxes3D::Remove(Collider3D& c) {
    if (!c.slot.value) return false;
    const int32_t i = c.slot.value - 1;
    // The pairs must go before the index is freed, because the next Add may hand it to another
    // collider.
    pairs.DropPairsOf(i, [](const ContactPair&) {});
    slots[size_t(i)] = Slot{};
    freeSlots.push_back(i);
    c.slot.value = 0;
    return true;
}

void Boxes3D::FindPairs() {
    events.clear();
    if (slots.empty() && pairs.pairs.empty()) return;
    boxes.clear();
    for (size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].used) continue;
        Collider3D* c = slots[i].ref.Get();
        if (!c) continue;
        Bounds3D b = c->bounds();
        // A collider with NaN or infinite bounds sits out this step, so its pairs lapse and can
        // enter again later.
        if (!Finite(b.center) || !Finite(b.extents)) continue;
        boxes.push_back({int32_t(i), b.min(), b.max(), c->gameObject().Id()});
    }
    newPairs.clear();
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Box& a = boxes[i];
            const Box& b = boxes[j];
            if (a.object == b.object) continue;
            // The comparisons are strict, so boxes that merely share a face do not pair.
            if (a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y && a.lo.z < b.hi.z &&
                b.lo.z < a.hi.z)
                newPairs.push_back({PairKey(a.slot, b.slot), slots[size_t(a.slot)].gen, slots[size_t(b.slot)].gen, 0});
        }
    }
    // Both lists are walked once by ascending key, which relies on the loops above having produced
    // pairs in slot order.
    std::vector<ContactPair>& old = pairs.pairs;
    size_t i = 0;
    for (size_t j = 0; j < newPairs.size(); ++j) {
        ContactPair& n = newPairs[j];
        while (i < old.size() && old[i].key < n.key) ++i;
        // A reused slot can repeat a key, but its generation differs, so that pair starts
        // undelivered.
        if (i < old.size() && old[i].key == n.key && old[i].genA == n.genA && old[i].genB == n.genB)
            n.delivered = old[i].delivered;
        if (n.delivered) continue;
        ContactEvent e{};
        e.kind = ContactKind::Enter3D;
        e.key = n.key;
        e.genA = n.genA;
        e.genB = n.genB;
        // This is a position in newPairs, which becomes the live list at the swap below.
        e.pairIndex = int32_t(j);
        e.a = slots[size_t(PairKeyA(n.key))].ref;
        e.b = slots[size_t(PairKeyB(n.key))].ref;
        events.push_back(e);
    }
    old.swap(newPairs);
}

RaycastHit3D Boxes3D::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask) const {
    RaycastHit3D hit;
    Vec3 d = ray.direction.Normalized();
    // Written as a negated comparison so that a NaN distance is rejected too.
    if (d.SqrLength() == 0 || !Finite(ray.origin) || !(maxDistance >= 0)) return hit;
    float best = maxDistance;
    for (const Slot& s : slots) {
        if (!s.used) continue;
        Collider3D* c = s.ref.Get();
        if (!c || !((layerMask >> PhysicsSettings::ClampLayer(c->gameObject().layer)) & 1u)) continue;
        Bounds3D b = c->bounds();
        Vec3 lo = b.min(), hi = b.max();
        const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
        const float dir[3] = {d.x, d.y, d.z};
        const float mn[3] = {lo.x, lo.y, lo.z}, mx[3] = {hi.x, hi.y, hi.z};
        // The ray is inside the box where its three per-axis intervals overlap. From x = 0 along
        // +x, a box spanning 2 to 4 gives tNear 2, tFar 4 and a normal of -1 on x.
        float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
        int axis = -1;
        float sign = 0;
        bool miss = false;
        for (int k = 0; k < 3 && !miss; ++k) {
            // A ray parallel to this pair of faces cannot be divided through; it misses unless its
            // origin lies between them.
            if (std::fabs(dir[k]) < 1e-12f) {
                if (o[k] < mn[k] || o[k] > mx[k]) miss = true;
                continue;
            }
            float t1 = (mn[k] - o[k]) / dir[k], t2 = (mx[k] - o[k]) / dir[k];
            float s1 = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                // Swapped times mean the ray enters by the max face, whose normal points the
                // positive way.
                s1 = 1;
            }
            if (t1 > tNear) {
                tNear = t1;
                axis = k;
                sign = s1;
            }
            tFar = std::min(tFar, t2);
            if (tNear > tFar) miss = true;
        }
        // Starting inside (tNear < 0) is no hit, as with the 2D casts.
        if (miss || axis < 0 || tNear < 0 || tNear > best) continue;
        // On equal distances the earlier slot wins, while a first hit exactly at maxDistance still
        // counts.
        if (hit.collider && tNear == best) continue;
        best = tNear;
        hit.collider = c;
        hit.gameObject = &c->gameObject();
        hit.distance = tNear;
        hit.point = ray.origin + d * tNear;
        hit.normal = {axis == 0 ? sign : 0.0f, axis == 1 ? sign : 0.0f, axis == 2 ? sign : 0.0f};
    }
    return hit;
}

} // namespace platform
