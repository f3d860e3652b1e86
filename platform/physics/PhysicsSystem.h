#pragma once
// The physics of one Engine, in its fixed step: syncs bodies and colliders from their transforms,
// finds trigger overlaps with its own per-layer grid (trigger colliders never enter Box2D), steps
// the Box2D world (solid colliders only), writes body poses back, then calls the contact and trigger
// callbacks: collision exits and enters, then trigger exits, then trigger enters and stays, then 3D
// box enters; within each, in the order the colliders were enabled. Calls stop for an object as soon
// as Destroy is asked for it; its exits come when it is disabled at the end of the frame.
// A service of its Engine: added where the engine is built (or by the first physics component
// enabled in an engine without one) and destroyed with it. Overlaps are those at the start
// of the step, as Box2D reports its own; a call reaches the components of both objects whose class
// declares it.
// It composes the parts: the slots, the settings, the Box2D bridge, the trigger world, the 3D
// boxes, the queries and the contact dispatch.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/physics/Box2DBridge.h"
#include "platform/physics/Boxes3D.h"
#include "platform/physics/ColliderQueries.h"
#include "platform/physics/ContactDispatch.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Physics3D.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSlots.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/TriggerWorld.h"

namespace platform {

class Collider2D;
class Collider3D;

class PhysicsSystem : public EngineSystem {
public:
    // The current engine's system, or null when it has none.
    static PhysicsSystem* Current();

    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    void FixedStep(float dt) override;

    // Lays by room for this many contacts a step, so a crowd that grows after loading does not grow the
    // lists in the middle of play. Tops up; never shrinks.
    void ReserveContacts(size_t contacts) { triggerWorld.Reserve(contacts); }

    // Gravity and the layer matrix; changes apply from the next step.
    PhysicsSettings& Settings() { return settings; }

    // --- queries, at the transforms' current pose ---
    void OverlapPoint(Vec2 point, uint32_t layerMask, std::vector<Collider2D*>& out);
    void OverlapCircle(Vec2 center, float radius, uint32_t layerMask, std::vector<Collider2D*>& out);
    RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask);
    RaycastHit3D Raycast3D(const Ray& ray, float maxDistance, uint32_t layerMask);

    // --- state, for tests and tools ---
    int64_t StepCount() const { return steps; }
    int ColliderCount() const { return slots.liveColliders; }
    int BodyCount() const { return slots.liveBodies; }
    int Box2DBodyCount() const { return box2d.BodyCount(); }
    int Box2DFixtureCount() const { return box2d.FixtureCount(); }
    Rigidbody2D* AttachedBody(const Collider2D& c) const { return slots.AttachedBody(c); }

    // --- for the physics components ---
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c, bool withCalls);
    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb, bool withCalls);
    void AddCollider3D(Collider3D& c);
    void RemoveCollider3D(Collider3D& c);
    // Rigidbody2D::SetPosition and SetRotation: moves body and transform now.
    void Teleport(Rigidbody2D& rb, Vec2 position, float angleRadians) { box2d.Teleport(rb, position, angleRadians); }
    b2World& World() { return box2d.World(); }

private:
    int32_t FindBodyFor(const Collider2D& c, const Rigidbody2D* excluding) const;
    void Attach(int32_t slot, int32_t body);
    void DropPairsOf(int32_t slot, std::vector<ContactEvent>* exits);

    PhysicsSettings settings;
    PhysicsSlots slots;
    Box2DBridge box2d;
    TriggerWorld triggerWorld;
    Boxes3D boxes;
    ColliderQueries queries;
    ContactDispatch dispatch;
    int64_t steps = 0;
};

} // namespace platform
