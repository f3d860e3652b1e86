#pragma once
// The registered 2D colliders and bodies of one physics system: slots reused through free lists,
// each stamped with the generation of its registration, and each collider's world geometry as of
// its last refresh. Plain records: the Box2D bridge, the trigger world and the queries read them.
#include <box2d/box2d.h>

#include <cstdint>
#include <vector>

#include "platform/Handle.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

class Collider2D;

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
    bool refilter = false;  // its layer changed: Box2D filters its fixtures again
    bool circle = false;
    uint8_t layer = 0;
    uint32_t tfVersion = 0; // the transform's version at the last refresh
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
    uint32_t tfVersion = 0; // the transform's version when pos and rot last matched it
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

class PhysicsSlots {
public:
    std::vector<ColliderSlot> colliders;
    std::vector<BodySlot> bodies;
    int liveColliders = 0, liveBodies = 0;

    // A fresh slot; a reused one keeps its lists' storage, so a collider coming back allocates nothing.
    int32_t NewCollider();
    void FreeCollider(int32_t index);
    int32_t NewBody();
    void FreeBody(int32_t index);
    // Registrations share one count, so a generation names one registration of anything.
    uint32_t NextGeneration() { return nextGen++; }

    // The slot of an enabled collider, else -1.
    static int32_t IndexOf(const Collider2D& c);
    // The body the collider moves with; null when it acts as static or is not registered.
    Rigidbody2D* AttachedBody(const Collider2D& c) const;

    // The slot's world geometry at its transform's current pose; step marks the pose a step's
    // (the previous one is kept for swept triggers). False when the pose is not finite.
    bool RefreshGeometry(ColliderSlot& s, Collider2D& c, bool step);
    void RefreshAll(bool step);

private:
    static void ResetCollider(ColliderSlot& s);

    std::vector<int32_t> freeColliders, freeBodies;
    uint32_t nextGen = 1;
};

} // namespace platform
