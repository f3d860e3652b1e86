#pragma once
// Base of the 3D colliders (touch zones, a mover, a dialog): an axis-aligned box in world space;
// the object's rotation is not applied. Enter calls only (OnTriggerEnter, OnCollisionEnter).
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/NotCopied.h"

namespace platform {

class PhysicsSystem;

struct Bounds3D {
    Vec3 center, extents;
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

class Collider3D : public Component {
    NR_COMPONENT(Collider3D, Component)
public:
    bool isTrigger = false;

    virtual Bounds3D bounds() const = 0;

    void OnEnable() override;
    void OnDisable() override;
    ~Collider3D() override;

private:
    friend class PhysicsSystem;
    friend class Boxes3D;
    NotCopied<int32_t> slot{}; // 1 + index in the physics system while enabled, else 0
};

} // namespace platform
