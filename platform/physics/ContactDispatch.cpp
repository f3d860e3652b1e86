#include "platform/physics/ContactDispatch.h"

#include "platform/GameObject.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/Boxes3D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collider3D.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/TriggerWorld.h"

namespace platform {

namespace {

// Calls fn on each component of obj whose class declares the call (bit) while live() holds. The
// caller has just checked live(): it is asked again only once a call has run.
template <class Live, class Fn> void Send(GameObject& obj, uint32_t bit, Live&& live, Fn&& fn) {
    const auto& comps = obj.Components();
    const size_t n = comps.size(); // components added by a call wait for the next event
    bool called = false;
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!(c->GetType().callbacks & bit)) continue;
        if (called && !live()) return;
        if (c->IsDestroyed()) continue;
        called = true;
        fn(*c);
    }
}

} // namespace

// The two sides of one event while its calls are made.
struct ContactDispatch::Sides {
    const ContactEvent& e;
    const uint64_t& removals;
    PairList* pairs = nullptr; // null for exits: their pair is gone already
    int32_t index = -1;
    Component* a = nullptr;
    Component* b = nullptr;
    uint64_t seen = 0;

    // Enter and stay calls go on while both sides are there and their pair stands.
    bool Live() {
        if (!pairs) return true;
        GameObject& oa = a->gameObject();
        GameObject& ob = b->gameObject();
        if (oa.IsDestroyed() || ob.IsDestroyed() || a->IsDestroyed() || b->IsDestroyed()) return false;
        if (removals != seen) {
            if (!pairs->Live(e.key, e.genA, e.genB, index)) return false;
            seen = removals;
        }
        return true;
    }
    // Marks the side about to be called, so that a later exit reaches exactly the sides that entered.
    bool Mark(uint8_t side) {
        if (!pairs) return (e.sides & side) != 0;
        if (!Live()) return false;
        pairs->pairs[size_t(index)].delivered |= side;
        return true;
    }
    template <class Fn> void SendA(uint32_t bit, Fn&& fn) {
        if (Mark(1) && (a->gameObject().ComponentCalls() & bit)) Send(a->gameObject(), bit, [&] { return Live(); }, fn);
    }
    template <class Fn> void SendB(uint32_t bit, Fn&& fn) {
        if (Mark(2) && (b->gameObject().ComponentCalls() & bit)) Send(b->gameObject(), bit, [&] { return Live(); }, fn);
    }
};

void ContactDispatch::Dispatch() {
    for (const ContactEvent& e : box2d.Events()) DispatchOne(e);
    for (const ContactEvent& e : triggers.Exits()) DispatchOne(e);
    for (const ContactEvent& e : triggers.EntersAndStays()) DispatchOne(e);
    for (const ContactEvent& e : boxes.Events()) DispatchOne(e);
}

std::vector<ContactEvent>& ContactDispatch::OpenExits() {
    ++removals;
    // A new list starts with room for a crowded collider's exits, so later removals do not grow it.
    constexpr size_t kExitRoom = 64;
    if (exitDepth == exitScratch.size()) exitScratch.emplace_back().reserve(kExitRoom);
    std::vector<ContactEvent>& exits = exitScratch[exitDepth];
    exits.clear();
    return exits;
}

void ContactDispatch::CloseExits(bool call) {
    if (call) {
        ++exitDepth;
        for (const ContactEvent& e : exitScratch[exitDepth - 1]) DispatchOne(e);
        --exitDepth;
    }
    exitScratch[exitDepth].clear();
}

PairList* ContactDispatch::PairsOf(ContactKind kind) const {
    switch (kind) {
    case ContactKind::TriggerEnter:
    case ContactKind::TriggerStay: return &triggers.Pairs();
    case ContactKind::CollisionEnter: return &box2d.Pairs();
    case ContactKind::Enter3D: return &boxes.Pairs();
    default: return nullptr;
    }
}

// Finds both colliders of the event; false when its pair is gone or a side no longer exists.
bool ContactDispatch::Resolve(const ContactEvent& e, Sides& s) const {
    s.pairs = PairsOf(e.kind);
    s.index = e.pairIndex;
    if (s.pairs) {
        // A live pair means both colliders are still registered, so their slots point at them.
        if (!s.pairs->Live(e.key, e.genA, e.genB, s.index)) return false;
        if (e.kind == ContactKind::Enter3D) {
            s.a = boxes.At(PairKeyA(e.key));
            s.b = boxes.At(PairKeyB(e.key));
        } else {
            s.a = slots.colliders[size_t(PairKeyA(e.key))].ptr;
            s.b = slots.colliders[size_t(PairKeyB(e.key))].ptr;
        }
    } else {
        s.a = e.a.Get();
        s.b = e.b.Get();
    }
    s.seen = removals;
    return s.a && s.b;
}

void ContactDispatch::DispatchOne(const ContactEvent& e) {
    Sides s{e, removals};
    if (!Resolve(e, s)) return;
    switch (e.kind) {
    case ContactKind::TriggerEnter:
    case ContactKind::TriggerStay:
    case ContactKind::TriggerExit: CallTrigger(e, s); break;
    case ContactKind::CollisionEnter:
    case ContactKind::CollisionExit: CallCollision(e, s); break;
    case ContactKind::Enter3D: Call3D(s); break;
    }
}

void ContactDispatch::CallTrigger(const ContactEvent& e, Sides& s) {
    auto& a = static_cast<Collider2D&>(*s.a);
    auto& b = static_cast<Collider2D&>(*s.b);
    auto call = [&](Component& c, Collider2D& other) {
        if (e.kind == ContactKind::TriggerEnter) c.OnTriggerEnter2D(other);
        else if (e.kind == ContactKind::TriggerStay) c.OnTriggerStay2D(other);
        else c.OnTriggerExit2D(other);
    };
    const uint32_t bit = e.kind == ContactKind::TriggerEnter  ? kCallTriggerEnter2D
                         : e.kind == ContactKind::TriggerStay ? kCallTriggerStay2D
                                                              : kCallTriggerExit2D;
    s.SendA(bit, [&](Component& c) { call(c, b); });
    s.SendB(bit, [&](Component& c) { call(c, a); });
}

void ContactDispatch::CallCollision(const ContactEvent& e, Sides& s) {
    auto& a = static_cast<Collider2D&>(*s.a);
    auto& b = static_cast<Collider2D&>(*s.b);
    const bool exit = e.IsExit();
    Rigidbody2D* ra = slots.AttachedBody(a);
    Rigidbody2D* rbb = slots.AttachedBody(b);
    // Each side sees the other as `collider`, with velocity and normals turned its way.
    Collision2D toA;
    toA.collider = &b;
    toA.otherCollider = &a;
    toA.rigidbody = rbb;
    toA.otherRigidbody = ra;
    toA.gameObject = &b.gameObject();
    static const ContactData kNone;
    const ContactData& d = e.contact >= 0 ? box2d.Contacts()[size_t(e.contact)] : kNone;
    toA.relativeVelocity = d.relativeVelocity;
    toA.contactCount = exit ? 0 : d.contactCount;
    Collision2D toB = toA;
    toB.collider = &a;
    toB.otherCollider = &b;
    toB.rigidbody = ra;
    toB.otherRigidbody = rbb;
    toB.gameObject = &a.gameObject();
    toB.relativeVelocity = -d.relativeVelocity;
    for (int k = 0; k < toA.contactCount; ++k) {
        toA.contacts[k] = d.contacts[k];
        toB.contacts[k] = d.contacts[k];
        toB.contacts[k].normal = -d.contacts[k].normal;
    }
    const uint32_t bit = exit ? kCallCollisionExit2D : kCallCollisionEnter2D;
    s.SendA(bit, [&](Component& c) {
        if (exit) c.OnCollisionExit2D(toA);
        else c.OnCollisionEnter2D(toA);
    });
    s.SendB(bit, [&](Component& c) {
        if (exit) c.OnCollisionExit2D(toB);
        else c.OnCollisionEnter2D(toB);
    });
}

void ContactDispatch::Call3D(Sides& s) {
    auto& a = static_cast<Collider3D&>(*s.a);
    auto& b = static_cast<Collider3D&>(*s.b);
    const bool trigger = a.isTrigger || b.isTrigger;
    const uint32_t bit = trigger ? kCallTriggerEnter : kCallCollisionEnter;
    s.SendA(bit, [&](Component& c) {
        if (trigger) c.OnTriggerEnter(b);
        else c.OnCollisionEnter(b);
    });
    s.SendB(bit, [&](Component& c) {
        if (trigger) c.OnTriggerEnter(a);
        else c.OnCollisionEnter(a);
    });
}

} // namespace platform
