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

// Grids only for the layers some trigger meets.
void TriggerWorld::BuildGrids() {
    triggers.clear();
    for (auto& items : layerItems) items.clear();
    uint32_t queried = 0;
    for (size_t i = 0; i < slots.colliders.size(); ++i) {
        ColliderSlot& s = slots.colliders[i];
        if (!s.used || !s.valid) continue;
        s.sweep = s.trigger && s.body >= 0 && slots.bodies[size_t(s.body)].bullet;
        layerItems[s.layer].push_back({int32_t(i), s.aabb});
        if (s.trigger) {
            triggers.push_back(int32_t(i));
            queried |= settings.LayerCollisionMask(s.layer);
        }
    }
    builtLayers = 0;
    for (int l = 0; l < Physics2D::kLayerCount; ++l) {
        if (!((queried >> l) & 1u) || layerItems[l].empty()) continue;
        grids[l].Build(layerItems[l]);
        builtLayers |= 1u << l;
    }
}

void TriggerWorld::QueryTriggers() {
    newPairs.clear();
    for (int32_t t : triggers) {
        const ColliderSlot& ts = slots.colliders[size_t(t)];
        b2AABB box = ts.aabb;
        if (ts.sweep) box.Combine(ts.shape.ComputeAABB(ts.prevXf));
        partners.clear();
        auto visit = [&](int32_t c) {
            if (c == t) return;
            const ColliderSlot& cs = slots.colliders[size_t(c)];
            if (cs.trigger && c < t) return; // the lower of two triggers reports their pair
            if (cs.object == ts.object) return;
            if (ts.body >= 0 && ts.body == cs.body) return;
            if (Overlaps(ts, cs)) partners.push_back(c);
        };
        for (uint32_t m = settings.LayerCollisionMask(ts.layer) & builtLayers; m; m &= m - 1)
            grids[std::countr_zero(m)].Query(box, visit);
        std::sort(partners.begin(), partners.end());
        for (int32_t c : partners) newPairs.push_back({PairKey(t, c), ts.gen, slots.colliders[size_t(c)].gen, 0});
    }
}

bool TriggerWorld::Overlaps(const ColliderSlot& a, const ColliderSlot& b) const {
    if (a.circle && b.circle && !a.sweep && !b.sweep) {
        b2Vec2 d = a.center - b.center;
        float r = a.radius + b.radius;
        return d.LengthSquared() < r * r;
    }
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

bool TriggerWorld::WantsStay(const ContactPair& p) const {
    const Collider2D* a = slots.colliders[size_t(PairKeyA(p.key))].ptr;
    const Collider2D* b = slots.colliders[size_t(PairKeyB(p.key))].ptr;
    return ((a->gameObject().ComponentCalls() | b->gameObject().ComponentCalls()) & kCallTriggerStay2D) != 0;
}

// Compare with the last step's pairs: both sorted by key.
void TriggerWorld::ComparePairs() {
    exits.clear();
    entersAndStays.clear();
    std::vector<ContactPair>& old = pairs.pairs;
    auto exitOf = [&](const ContactPair& p) {
        if (!p.delivered) return;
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
        if (j == newPairs.size() || (i < old.size() && old[i].key < newPairs[j].key)) {
            exitOf(old[i++]);
        } else if (i == old.size() || newPairs[j].key < old[i].key) {
            enterOrStay(newPairs[j], int32_t(j), false);
            ++j;
        } else {
            const ContactPair& o = old[i++];
            ContactPair& n = newPairs[j];
            if (o.genA == n.genA && o.genB == n.genB) n.delivered = o.delivered;
            else exitOf(o);
            // Half delivered: one side left mid-call and is on its way out; it gets neither. A stay
            // neither object has a receiver for is no event at all.
            if (n.delivered == 0 || (n.delivered == 3 && WantsStay(n))) enterOrStay(n, int32_t(j), n.delivered == 3);
            ++j;
        }
    }
    old.swap(newPairs);
}

} // namespace platform
