#pragma once
// Base of the 2D colliders. While enabled on an active object it takes part in the physics of the
// current Engine: attached to the nearest enabled Rigidbody2D on its object or a parent, or acting
// as a static collider that follows its transform (position, z rotation and scale) every step.
// Triggers are detected by the physics system's own grid, solid contacts by Box2D.
#include <cstdint>

#include "platform/Component.h"
#include "platform/physics/Bounds2D.h"
#include "platform/physics/NotCopied.h"

namespace platform {

class ColliderShape;
class Rigidbody2D;
class PhysicsSystem;

class Collider2D : public Component {
    NR_COMPONENT(Collider2D, Component)
public:
    Vec2 offset;         // of the shape's centre, in the object's local units
    bool isTrigger = false;

    // World box around the shape as of now (its transform's current pose).
    Bounds2D bounds() const;
    // The body this collider moves with; null when it acts as static or is not enabled.
    Rigidbody2D* attachedRigidbody() const;
    // True when the world point lies inside the shape (current pose).
    bool OverlapPoint(Vec2 point) const;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider2D() override;

    // The shape in its object's frame, scaled by `scale` (the object's lossy scale).
    virtual void BuildShape(Vec2 scale, ColliderShape& out) const = 0;
    // True when the fields BuildShape reads differ from those of the last MarkBuilt.
    virtual bool ShapeChangedSinceBuilt() const = 0;
    virtual void MarkBuilt() = 0;

private:
    friend class PhysicsSystem;
    friend class PhysicsSlots;
    NotCopied<int32_t> slot{}; // 1 + index in the physics system while enabled, else 0
    bool registered() const { return slot.value > 0; }
};

} // namespace platform
