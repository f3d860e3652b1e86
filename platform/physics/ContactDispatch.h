#pragma once
// Makes the contact and trigger calls of a step, and the exit calls of a collider that leaves: each
// call reaches the components of both objects whose class declares it. Enter and stay calls stop as
// soon as either side leaves or is destroyed; exits always finish. Exit calls that remove more
// colliders nest.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/physics/ContactPairs.h"

namespace platform {

class Box2DBridge;
class Boxes3D;
class Component;
class PhysicsSlots;
class TriggerWorld;

class ContactDispatch {
public:
    ContactDispatch(PhysicsSlots& slots, Box2DBridge& box2d, TriggerWorld& triggers, Boxes3D& boxes)
        : slots(slots), box2d(box2d), triggers(triggers), boxes(boxes) {}
    ContactDispatch(const ContactDispatch&) = delete;
    ContactDispatch& operator=(const ContactDispatch&) = delete;

    // The step's calls: collision exits and enters, then trigger exits, then trigger enters and
    // stays, then 3D enters.
    void Dispatch();

    // A collider is leaving: calls in progress re-check their pairs. Returns the list its exits
    // go to; CloseExits makes those calls (when asked) and empties it.
    std::vector<ContactEvent>& OpenExits();
    void CloseExits(bool call);
    // A 3D collider left.
    void NoteRemoval() { ++removals; }

private:
    struct Sides;
    void DispatchOne(const ContactEvent& e);
    bool Resolve(const ContactEvent& e, Sides& sides) const;
    void CallTrigger(const ContactEvent& e, Sides& sides);
    void CallCollision(const ContactEvent& e, Sides& sides);
    void Call3D(Sides& sides);
    PairList* PairsOf(ContactKind kind) const;

    PhysicsSlots& slots;
    Box2DBridge& box2d;
    TriggerWorld& triggers;
    Boxes3D& boxes;
    uint64_t removals = 0; // bumps whenever a collider leaves, so calls in progress re-check their pairs
    std::deque<std::vector<ContactEvent>> exitScratch; // a deque: lists stay put while deeper ones are added
    size_t exitDepth = 0;
};

} // namespace platform
