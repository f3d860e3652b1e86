#pragma once
// The physics of one Engine, in its fixed step: syncs bodies and colliders from their transforms,
// finds trigger overlaps with its own per-layer grid (trigger colliders never enter Box2D), steps
// the Box2D world (solid colliders only), writes body poses back, then calls the contact and trigger
// callbacks: collision exits and enters, then trigger exits, then trigger enters and stays, then 3D
// box enters; within each, in the order the colliders were enabled. Calls stop for an object as soon
// as Destroy is asked for it; its exits come when it is disabled at the end of the frame.
// A service of its Engine: added where the engine is built (or by the first physics component
// enabled in an engine without one) and destroyed with it. Overlaps are those at the start
// of the step, as Box2D reports its own; a call reaches every component of both objects.
#include <box2d/box2d.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerGrid.h"

namespace platform {

class Collider2D;
class Collider3D;

class PhysicsSystem : public EngineSystem {
public:
    // The system of this Engine, added on first use when the engine was built without one.
    static PhysicsSystem& Install(Engine& engine);
    // The current engine's system, or null when it has none.
    static PhysicsSystem* Current();

    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void FixedStep(float dt) override;

    // --- queries, at the transforms' current pose ---
    void OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    void OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    RaycastHit3D Raycast3D(const Ray& ray, float maxDistance, uint32_t layerMask);

    // --- state, for tests and tools ---
    int64_t StepCount() const { return steps; }
    int ColliderCount() const { return liveColliders; }
    int BodyCount() const { return liveBodies; }
    int Box2DBodyCount() const { return world->GetBodyCount(); }
    int Box2DFixtureCount() const;
    Rigidbody2D* AttachedBody(const Collider2D& c) const;

    // --- for the physics components ---
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c, bool withCalls);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb, bool withCalls);
    void AddCollider3D(Collider3D& c);
    void RemoveCollider3D(Collider3D& c);
    // Rigidbody2D::SetPosition and SetRotation: moves body and transform now.
    void Teleport(Rigidbody2D& rb, Vec2 position, float angleRadians);
    b2World& World() { return *world; }

private:
    struct ColliderSlot {
        Ref<Collider2D> ref;
        Collider2D* ptr = nullptr; // valid while registered: the collider leaves in OnDisable or its destructor
        uint32_t gen = 0;
        bool used = false;
        bool valid = false;     // geometry finite and built this step
        bool trigger = false;
        bool sweep = false;     // trigger on a bullet body: tested along its path since the last step
        bool hasPrev = false;
        bool shapeBuilt = false;
        bool fixturesDirty = true;
        bool circle = false;
        uint8_t layer = 0;
        int32_t body = -1;      // index in bodies; -1 acts as static
        bool child = false;     // on a child of its body's object: fixtures carry relXf
        SlotId object;
        ColliderShape shape;
        b2Vec2 scale{1, 1};
        b2Transform xf, prevXf, relXf;
        b2AABB aabb;
        b2Vec2 center{0, 0};
        float radius = 0;
        float z = 0;
        b2Body* staticBody = nullptr;
        std::vector<b2Fixture*> fixtures;
    };
    struct BodySlot {
        Ref<Rigidbody2D> ref;
        uint32_t gen = 0;
        bool used = false;
        b2Body* body = nullptr;
        std::vector<int32_t> colliders;
        b2Vec2 pos{0, 0};
        b2Rot rot;
        float angle = 0;
        RigidbodyType2D type = RigidbodyType2D::Dynamic;
        float gravityScale = 1, drag = 0, angularDrag = 0, mass = 1;
        bool fixedRotation = false, bullet = false;
        bool massDirty = true;
        bool restoreVelocity = false, restoreAngular = false;
        b2Vec2 savedVelocity{0, 0};
        float savedAngular = 0;
    };
    struct Collider3DSlot {
        Ref<Collider3D> ref;
        Collider3D* ptr = nullptr; // valid while registered
        uint32_t gen = 0;
        bool used = false;
    };
    struct Pair {
        uint64_t key;
        uint32_t genA, genB;
        uint8_t delivered; // bit 0: a's object got the enter call, bit 1: b's
    };
    enum class EventKind : uint8_t { CollisionEnter, CollisionExit, TriggerEnter, TriggerStay, TriggerExit, Enter3D };
    struct Event {
        EventKind kind;
        uint8_t sides = 3; // exits: the objects that had the enter call
        int32_t pairIndex = -1;
        uint64_t key = 0;
        uint32_t genA = 0, genB = 0;
        Ref<Component> a, b;
        int32_t contact = -1; // collision enters: index in contactData
    };
    struct ContactData {
        Vec2 relativeVelocity;      // b's body minus a's
        int contactCount = 0;
        ContactPoint2D contacts[2]; // normals from a towards b
    };
    struct BeginRecord {
        uint64_t key;
        Vec2 relativeVelocity;
    };
    class Filter;
    class Listener;

    int32_t NewColliderSlot();
    void SyncSettings();
    void SyncBodiesIn(float dt);
    void SyncColliders();
    bool RefreshGeometry(ColliderSlot& s, Collider2D& c, bool step);
    void RebuildFixtures(int32_t index);
    void DestroyFixtures(ColliderSlot& s);
    void ApplyMass(BodySlot& b);
    void FindTriggerPairs();
    bool Overlaps(const ColliderSlot& a, const ColliderSlot& b) const;
    void IntegrateOwnBodies(float dt);
    void SyncBodiesOut();
    void FindSolidPairs();
    void Find3DPairs();
    void Dispatch();
    void DispatchOne(const Event& e);
    void DispatchExits(std::vector<Event>& exits);
    void ResetSlot(ColliderSlot& s);
    bool PairLive(const std::vector<Pair>& pairs, const Event& e, int32_t& index) const;
    int32_t FindBodyFor(const Collider2D& c, const Rigidbody2D* excluding) const;
    void Attach(int32_t slot, int32_t body);
    void RefreshAllGeometry();
    Vec2 BodyVelocity(int32_t body) const;

    std::unique_ptr<b2World> world;
    std::unique_ptr<Filter> filter;
    std::unique_ptr<Listener> listener;
    std::vector<ColliderSlot> slots;
    std::vector<int32_t> freeSlots;
    std::vector<BodySlot> bodies;
    std::vector<int32_t> freeBodies;
    std::vector<Collider3DSlot> slots3D;
    std::vector<int32_t> free3D;
    std::vector<Pair> triggerPairs, solidPairs, pairs3D;
    std::vector<BeginRecord> begins;
    uint32_t nextGen = 1;
    uint32_t settingsVersion = 0;
    Vec2 appliedGravity{0, 0};
    int64_t steps = 0;
    int liveColliders = 0, liveBodies = 0;
    uint64_t removals = 0; // bumps whenever a collider leaves, so dispatch re-checks its pairs
    bool inStep = false;

    // scratch, kept for its capacity
    std::vector<int32_t> triggers;
    std::vector<TriggerGrid::Item> layerItems[Physics2D::kLayerCount];
    TriggerGrid grids[Physics2D::kLayerCount];
    std::vector<Pair> newPairs;
    std::vector<int32_t> partners;
    struct Touch {
        uint64_t key;
        uint32_t genA, genB;
        b2Contact* contact;
        bool flip; // the contact's fixture A belongs to slot b
    };
    std::vector<Event> collisionEvents, triggerEvents, events3D, stayEvents;
    std::deque<std::vector<Event>> exitScratch; // a deque: lists stay put while deeper ones are added
    size_t exitDepth = 0;
    std::vector<ContactData> contactData;
    std::vector<Touch> touches;
};

} // namespace platform
