#pragma once
// Our half of the Box2D world: mirrors the registered bodies and solid colliders into it (trigger
// colliders never enter it), steps it, writes body poses back, and turns its contacts into
// collision pairs and calls. Kinematic bodies that can meet nothing there are moved here instead.
#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Math.h"
#include "platform/physics/ContactPairs.h"
#include "platform/physics/PhysicsSlots.h"

namespace platform {

class PhysicsSettings;
class Rigidbody2D;

class Box2DBridge {
public:
    Box2DBridge(PhysicsSlots& slots, const PhysicsSettings& settings);
    ~Box2DBridge();
    Box2DBridge(const Box2DBridge&) = delete;
    Box2DBridge& operator=(const Box2DBridge&) = delete;

    b2World& World() { return *world; }
    int BodyCount() const { return world->GetBodyCount(); }
    int FixtureCount() const;

    // The Box2D body of a body slot just taken, from the component's fields and pose.
    void CreateBody(int32_t index, Rigidbody2D& rb);
    // Keeps the body's velocities on the component, for when it is enabled again.
    void SaveVelocity(int32_t index, Rigidbody2D& rb);
    void DestroyBody(int32_t index);
    // Moves body and transform now.
    void Teleport(Rigidbody2D& rb, Vec2 position, float angleRadians);
    void DestroyFixtures(ColliderSlot& s);

    // --- the step, in this order ---
    void SyncSettings();
    void SyncBodiesIn(float dt);
    // After the colliders' geometry is refreshed: fixtures, static bodies and masses follow it.
    void SyncFixtures();
    void Step(float dt);
    // After Step: moves the bodies we move ourselves by the step's time, and writes every moved
    // body's pose back to its transform.
    void SyncBodiesOut();
    void FindContacts();

    PairList& Pairs() { return solidPairs; }
    // Collision exits and enters of the last FindContacts, by key.
    const std::vector<ContactEvent>& Events() const { return events; }
    const std::vector<ContactData>& Contacts() const { return contactData; }

private:
    class Filter;
    class Listener;
    struct BeginRecord {
        uint64_t key;
        Vec2 relativeVelocity;
    };
    struct Touch {
        uint64_t key;
        uint32_t genA, genB;
        b2Contact* contact;
        bool flip; // the contact's fixture A belongs to slot b
    };

    void RebuildFixtures(int32_t index);
    void ApplyMass(BodySlot& b);
    static void IntegrateOwnBody(b2Body& body, float dt);
    Vec2 BodyVelocity(int32_t body) const;
    void FindTouches();

    PhysicsSlots& slots;
    const PhysicsSettings& settings;
    std::unique_ptr<b2World> world;
    std::unique_ptr<Filter> filter;
    std::unique_ptr<Listener> listener;
    uint32_t settingsVersion = 0;
    Vec2 appliedGravity{0, 0};
    bool inStep = false;
    float stepDt = 0; // of the last Step
    // A body, a fixture, a type, a mass or the layer matrix changed since the bodies' masses and
    // who moves them were last settled: settle them again at the next step.
    bool bodiesChanged = true;
    PairList solidPairs;

    // scratch, kept for its capacity
    std::vector<BeginRecord> begins;
    std::vector<Touch> touches;
    std::vector<ContactPair> newPairs;
    std::vector<ContactEvent> events;
    std::vector<ContactData> contactData;
};

} // namespace platform
