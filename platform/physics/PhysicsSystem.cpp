/*
 * Runs the physics step and keeps the slot records in line with the components that come and go.
 * Adding a 2D component claims a slot, stored in the component as index plus one, and ties
 * colliders to the nearest registered body at or above them; removing it undoes those ties before
 * the slot is freed. FixedStep refreshes the slots, lets Box2D and the pair finders work, and
 * calls the components last. Removing a 2D collider can also make exit calls outside a step.
 */
#include "platform/physics/PhysicsSystem.h"

#include <algorithm>
#include <cassert>

#include "platform/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collider3D.h"

namespace platform {

PhysicsSystem& PhysicsSystem::Install(Engine& engine) {
    return engine.Get<PhysicsSystem>();
}

PhysicsSystem* PhysicsSystem::Current() { return Engine::HasCurrent() ? Engine::Current().Find<PhysicsSystem>() : nullptr; }

PhysicsSystem::PhysicsSystem()
    : box2d(slots, settings), triggerWorld(slots, settings), queries(slots),
      dispatch(slots, box2d, triggerWorld, boxes) {}

PhysicsSystem::~PhysicsSystem() = default;

void PhysicsSystem::FixedStep(float dt) {
    // Written this way round so that NaN is refused as well as zero and negative values.
    if (!(dt > 0)) return;
    ++steps;
    box2d.SyncSettings();
    box2d.SyncBodiesIn(dt);
    // Refreshing marks slots whose fixtures are out of date, so it comes before SyncFixtures.
    // Trigger pairs are found before Box2D moves the bodies, so they use the poses refreshed here.
    slots.RefreshAll(true);
    box2d.SyncFixtures();
    triggerWorld.FindPairs();
    box2d.Step(dt);
    box2d.SyncBodiesOut();
    box2d.FindContacts();
    boxes.FindPairs();
    // Last, because the called components may add or remove colliders, which changes the slots and
    // pair lists used above.
    dispatch.Dispatch();
}


// Climbs from the collider's own object to the root and returns the first body that has a slot, so
// the nearest one wins and unregistered bodies are passed over. -1 means the collider acts as
// static.
int32_t PhysicsSystem::FindBodyFor(const Collider2D& c, const Rigidbody2D* excluding) const {
    for (const Transform* t = &c.gameObject().transform(); t; t = t->parent()) {
        std::vector<Rigidbody2D*> rbs;
        t->gameObject().GetComponents<Rigidbody2D>(rbs);
        for (Rigidbody2D* rb : rbs)
            if (rb != excluding && rb->state.value.slot) return rb->state.value.slot - 1;
    }
    return -1;
}

void PhysicsSystem::AddCollider(Collider2D& c) {
    assert(!c.registered() && "a collider is registered once");
    if (c.registered()) return;
    const int32_t i = slots.NewCollider();
    ColliderSlot& s = slots.colliders[size_t(i)];
    s.used = true;
    s.gen = slots.NextGeneration();
    s.ref = &c;
    s.ptr = &c;
    s.object = c.gameObject().Id();
    s.trigger = c.isTrigger;
    s.layer = uint8_t(PhysicsSettings::ClampLayer(c.gameObject().layer));
    c.slot.value = i + 1;
    ++slots.liveColliders;
    int32_t body = FindBodyFor(c, nullptr);
    if (body >= 0) Attach(i, body);
}

// Moves the collider's fixtures to another body (-1: static), rebuilt at the next step.
void PhysicsSystem::Attach(int32_t index, int32_t body) {
    ColliderSlot& s = slots.colliders[size_t(index)];
    if (s.body >= 0) {
        auto& list = slots.bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), index), list.end());
        slots.bodies[size_t(s.body)].massDirty = true;
    }
    // A Box2D fixture cannot change its body, so it is destroyed here and built again on the new
    // one.
    box2d.DestroyFixtures(s);
    s.body = body;
    s.child = false;
    s.fixturesDirty = true;
    if (body >= 0) {
        BodySlot& b = slots.bodies[size_t(body)];
        b.colliders.push_back(index);
        b.massDirty = true;
        Rigidbody2D* rb = b.ref.Get();
        s.child = rb && rb->gameObject().Id() != s.object;
    }
}

// Solid pairs first, then trigger pairs; with exits, the pairs that had an enter call get an exit.
void PhysicsSystem::DropPairsOf(int32_t i, std::vector<ContactEvent>* exits) {
    auto drop = [&](PairList& pairs, ContactKind kind) {
        pairs.DropPairsOf(i, [&](const ContactPair& p) {
            // A pair with no enter call delivered goes silently. With delivered at 1 only a's
            // object had the enter, so only it gets the exit.
            if (!exits || !p.delivered) return;
            ContactEvent e{};
            e.kind = kind;
            e.key = p.key;
            e.sides = p.delivered;
            e.a = slots.colliders[size_t(PairKeyA(p.key))].ref;
            e.b = slots.colliders[size_t(PairKeyB(p.key))].ref;
            exits->push_back(e);
        });
    };
    drop(box2d.Pairs(), ContactKind::CollisionExit);
    drop(triggerWorld.Pairs(), ContactKind::TriggerExit);
}

void PhysicsSystem::RemoveCollider(Collider2D& c, bool withCalls) {
    if (!c.registered()) return;
    const int32_t i = c.slot.value - 1;
    std::vector<ContactEvent>& exits = dispatch.OpenExits();
    // The exits copy their refs from the slots, so this must run before FreeCollider resets this
    // one.
    DropPairsOf(i, withCalls ? &exits : nullptr);

    ColliderSlot& s = slots.colliders[size_t(i)];
    if (s.body >= 0) {
        auto& list = slots.bodies[size_t(s.body)].colliders;
        list.erase(std::remove(list.begin(), list.end(), i), list.end());
        slots.bodies[size_t(s.body)].massDirty = true;
    }
    box2d.DestroyFixtures(s);
    slots.FreeCollider(i);
    c.slot.value = 0;
    --slots.liveColliders;
    // The exits are called once the slot is free, so components see the collider as unregistered.
    // Don't use s after this: the calls may add colliders and move the slots. Runs without calls
    // too, to empty the list from OpenExits.
    dispatch.CloseExits(withCalls);
}

void PhysicsSystem::AddBody(Rigidbody2D& rb) {
    auto& st = rb.state.value;
    assert(!st.slot && "a body is registered once");
    if (st.slot) return;
    const int32_t i = slots.NewBody();
    BodySlot& b = slots.bodies[size_t(i)];
    b.used = true;
    b.gen = slots.NextGeneration();
    b.ref = &rb;
    box2d.CreateBody(i, rb);
    // Set before the search below, since FindBodyFor skips bodies whose slot is 0.
    st.slot = i + 1;
    ++slots.liveBodies;

    // Colliders already enabled on this object or below now move with this body.
    std::vector<Collider2D*> cs;
    rb.gameObject().GetComponentsInChildren<Collider2D>(cs, true);
    for (Collider2D* c : cs) {
        if (!c->registered()) continue;
        int32_t si = c->slot.value - 1;
        // A nearer body keeps its colliders: with bodies on a parent and its child, adding the
        // parent's leaves the child's colliders where they are.
        if (slots.colliders[size_t(si)].body != i && FindBodyFor(*c, nullptr) == i) Attach(si, i);
    }
}

void PhysicsSystem::RemoveBody(Rigidbody2D& rb, bool withCalls) {
    auto& st = rb.state.value;
    if (!st.slot) return;
    const int32_t i = st.slot - 1;
    box2d.SaveVelocity(i, rb);
    // A copy, since Attach erases from the body's own list during the loop.
    std::vector<int32_t> attached = slots.bodies[size_t(i)].colliders;
    for (int32_t si : attached) {
        ColliderSlot& s = slots.colliders[size_t(si)];
        if (withCalls) {
            // The collider stays: it moves to a body further up, or acts as static.
            Collider2D* c = s.ref.Get();
            // rb still has its slot here, so it is excluded; otherwise the search could return the
            // body being removed.
            Attach(si, c ? FindBodyFor(*c, &rb) : -1);
        } else {
            // Teardown: the hierarchy may be half gone, so touch nothing but our own records.
            s.fixtures.clear(); // they go with the body below
            s.body = -1;
            s.fixturesDirty = true;
        }
    }
    box2d.DestroyBody(i);
    slots.FreeBody(i);
    st.body = nullptr;
    st.slot = 0;
    --slots.liveBodies;
}

void PhysicsSystem::AddCollider3D(Collider3D& c) {
    if (c.slot.value) return;
    boxes.Add(c, slots.NextGeneration());
}

void PhysicsSystem::RemoveCollider3D(Collider3D& c) {
    // 3D pairs have no exit kind, so no calls are queued; the raised count makes calls in progress
    // check their pairs again.
    if (boxes.Remove(c)) dispatch.NoteRemoval();
}


void PhysicsSystem::OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out) {
    queries.OverlapPoint(point, layerMask, out);
}

void PhysicsSystem::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out) {
    queries.OverlapCircle(center, radius, layerMask, out);
}

RaycastHit2D PhysicsSystem::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    return queries.Raycast(origin, direction, distance, layerMask);
}

RaycastHit3D PhysicsSystem::Raycast3D(const Ray& ray, float maxDistance, uint32_t layerMask) {
    return boxes.Raycast(ray, maxDistance, layerMask);
}

} // namespace platform
