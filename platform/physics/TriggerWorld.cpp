/*
 * Finds which trigger colliders overlap others in a step and turns the changes into exit, enter
 * and stay events. FindPairs runs three stages in a fixed order: valid colliders go into per-layer
 * lists and grids, each trigger queries the grids its layer may meet, and the resulting pairs are
 * merged against those of the last step. Slot order is kept on the way, since the merge needs both
 * pair lists sorted by key.
 */
#include "platform/physics/TriggerWorld.h"

#include <algorithm>
#include <bit>

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {

void TriggerWorld::Reserve(size_t contacts) {
    for (auto* v : {&pairs.pairs, &newPairs})
        if (v->capacity() < contacts) v->reserve(contacts);
    for (auto* v : {&exits, &entersAndStays})
        if (v->capacity() < contacts) v->reserve(contacts);
    // One trigger's partners: a crowd around it, not every contact.
    if (partners.capacity() < 1024) partners.reserve(1024);
}

void TriggerWorld::FindPairs() {
    BuildGrids();
    QueryTriggers();
    ComparePairs();
}

TriggerGrid::Item TriggerWorld::ItemOf(int32_t index, const ColliderSlot& s) {
    TriggerGrid::Item it{index, s.aabb};
    it.gen = s.gen;
    it.body = s.body;
    it.object = s.object.index;
    it.center = s.center;
    it.radius = s.radius;
    it.layer = s.layer;
    it.flags = uint8_t((s.trigger ? TriggerGrid::Item::kTrigger : 0) | (s.circle ? TriggerGrid::Item::kCircle : 0) |
                       (s.sweep ? TriggerGrid::Item::kSweep : 0));
    return it;
}

// Every valid collider into its layer's list, in slot order; grids only for the layers some trigger meets.
void TriggerWorld::BuildGrids() {
    triggers.clear();
    for (auto& items : layerItems) items.clear();
    uint32_t queried = 0;
    for (size_t i = 0; i < slots.colliders.size(); ++i) {
        ColliderSlot& s = slots.colliders[i];
        if (!s.used || !s.valid) continue;
        // Set before ItemOf copies it into the flags. The body test comes before the lookup
        // because -1 means no body and cannot index the list.
        s.sweep = s.trigger && s.body >= 0 && slots.bodies[size_t(s.body)].bullet;
        auto& items = layerItems[s.layer];
        if (s.trigger) {
            // The index the item is about to get below; an index survives the list growing, where
            // a pointer would not.
            triggers.push_back({s.layer, uint32_t(items.size())});
            queried |= settings.LayerCollisionMask(s.layer);
        }
        items.push_back(ItemOf(int32_t(i), s));
    }
    // Layers skipped below keep an older grid, so queries must be masked with builtLayers or they
    // would return stale items.
    builtLayers = 0;
    for (int l = 0; l < Physics2D::kLayerCount; ++l) {
        if (!((queried >> l) & 1u) || layerItems[l].empty()) continue;
        grids[l].Build(layerItems[l]);
        builtLayers |= 1u << l;
    }
}

void TriggerWorld::QueryTriggers() {
    newPairs.clear();
    using Item = TriggerGrid::Item;
    for (const TriggerAt& at : triggers) {
        const Item& ts = layerItems[at.layer][at.index];
        const int32_t t = ts.slot;
        b2AABB box = ts.box;
        if (ts.flags & Item::kSweep) {
            const ColliderSlot& s = slots.colliders[size_t(t)];
            // The box grows to cover the path: from x 0..1 to 10..11 it becomes 0..11.
            box.Combine(s.shape.ComputeAABB(s.prevXf));
        }
        partners.clear();
        auto visit = [&](const Item& cs) {
            const int32_t c = cs.slot;
            if (c == t) return;
            if ((cs.flags & Item::kTrigger) && c < t) return; // the lower of two triggers reports their pair
            if (cs.object == ts.object) return;
            // Without the first test, two colliders with no body, both -1, would count as sharing
            // one.
            if (ts.body >= 0 && ts.body == cs.body) return;
            if (Overlaps(ts, cs)) partners.push_back({c, cs.gen});
        };
        for (uint32_t m = settings.LayerCollisionMask(ts.layer) & builtLayers; m; m &= m - 1)
            grids[std::countr_zero(m)].Query(box, visit);
        // The grid hands out partners in cell order. Triggers already run in slot order, so
        // sorting here puts newPairs in key order.
        std::sort(partners.begin(), partners.end(), [](const Partner& a, const Partner& b) { return a.slot < b.slot; });
        for (const Partner& c : partners) newPairs.push_back({PairKey(t, c.slot), ts.gen, c.gen, 0});
    }
}

bool TriggerWorld::Overlaps(const TriggerGrid::Item& ia, const TriggerGrid::Item& ib) const {
    using Item = TriggerGrid::Item;
    // Two circles that do not sweep need only a distance test on the items. Touching is not
    // overlap: radii 1 and 2 at distance 3 give 9 < 9, false.
    if ((ia.flags & ib.flags & Item::kCircle) && !((ia.flags | ib.flags) & Item::kSweep)) {
        b2Vec2 d = ia.center - ib.center;
        float r = ia.radius + ib.radius;
        return d.LengthSquared() < r * r;
    }
    const ColliderSlot& a = slots.colliders[size_t(ia.slot)];
    const ColliderSlot& b = slots.colliders[size_t(ib.slot)];
    for (const ShapePiece& pa : a.shape.pieces)
        for (const ShapePiece& pb : b.shape.pieces)
            if (b2TestOverlap(&pa.shape(), 0, &pb.shape(), 0, a.xf, b.xf)) return true;
    if (!a.sweep && !b.sweep) return false;
    const ColliderSlot& mover = a.sweep ? a : b;
    const ColliderSlot& other = a.sweep ? b : a;
    b2Vec2 travel = mover.xf.p - mover.prevXf.p;
    if (travel.LengthSquared() <= 0) return false;
    for (const ShapePiece& pm : mover.shape.pieces) {
        for (const ShapePiece& po : other.shape.pieces) {
            b2ShapeCastInput in;
            in.proxyA.Set(&po.shape(), 0);
            in.proxyB.Set(&pm.shape(), 0);
            in.transformA = other.xf;
            // The cast starts at the earlier pose and adds the travel, so a hit between the two
            // poses is found even when neither end overlaps.
            in.transformB = mover.prevXf;
            in.translationB = travel;
            b2ShapeCastOutput out;
            if (b2ShapeCast(&out, &in)) return true;
        }
    }
    return false;
}

ContactEvent TriggerWorld::EventOf(const ContactPair& p, ContactKind kind) const {
    ContactEvent e{};
    e.kind = kind;
    e.key = p.key;
    e.a = slots.colliders[size_t(PairKeyA(p.key))].ref;
    e.b = slots.colliders[size_t(PairKeyB(p.key))].ref;
    return e;
}

// True when either object has a receiver. Both slots must still hold a collider, as the pointers
// are followed unchecked.
bool TriggerWorld::Wants(const ContactPair& p, uint32_t call) const {
    const Collider2D* a = slots.colliders[size_t(PairKeyA(p.key))].ptr;
    const Collider2D* b = slots.colliders[size_t(PairKeyB(p.key))].ptr;
    return ((a->gameObject().ComponentCalls() | b->gameObject().ComponentCalls()) & call) != 0;
}

// Compare with the last step's pairs: both sorted by key.
void TriggerWorld::ComparePairs() {
    exits.clear();
    entersAndStays.clear();
    std::vector<ContactPair>& old = pairs.pairs;
    // An exit or a stay neither object has a receiver for is no event at all.
    auto exitOf = [&](const ContactPair& p) {
        // A pair with no delivered side gets no exit; otherwise the exit carries the delivered
        // bits as its sides.
        if (!p.delivered || !Wants(p, kCallTriggerExit2D)) return;
        ContactEvent e = EventOf(p, ContactKind::TriggerExit);
        e.sides = p.delivered;
        exits.push_back(e);
    };
    auto enterOrStay = [&](const ContactPair& p, int32_t index, bool stay) {
        ContactEvent e = EventOf(p, stay ? ContactKind::TriggerStay : ContactKind::TriggerEnter);
        e.genA = p.genA;
        e.genB = p.genB;
        e.pairIndex = index;
        entersAndStays.push_back(e);
    };
    size_t i = 0, j = 0;
    while (i < old.size() || j < newPairs.size()) {
        // Old keys 3, 5 against new keys 5, 8: 3 exits, 5 is compared, 8 enters.
        if (j == newPairs.size() || (i < old.size() && old[i].key < newPairs[j].key)) {
            exitOf(old[i++]);
        } else if (i == old.size() || newPairs[j].key < old[i].key) {
            enterOrStay(newPairs[j], int32_t(j), false);
            ++j;
        } else {
            const ContactPair& o = old[i++];
            ContactPair& n = newPairs[j];
            // Differing gens under the same key mean the slot holds another collider: nothing is
            // inherited, and the new pair starts with an enter.
            if (o.genA == n.genA && o.genB == n.genB) n.delivered = o.delivered;
            else exitOf(o);
            // Half delivered: one side left mid-call and is on its way out; it gets neither.
            if (n.delivered == 0 || (n.delivered == 3 && Wants(n, kCallTriggerStay2D))) enterOrStay(n, int32_t(j), n.delivered == 3);
            ++j;
        }
    }
    // After the swap the pairIndex of each enter and stay points into pairs.pairs, and the old
    // buffer serves the next step.
    old.swap(newPairs);
}

} // namespace platform
