/*
 * Registers a 3D collider with the physics system on enable and removes it on disable, or on
 * destruction if its slot is still set.
 */
#include "platform/physics/Collider3D.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

void Collider3D::Reflect(TypeBuilder<Collider3D>& b) { b.Field<&Collider3D::isTrigger>(); }

void Collider3D::OnEnable() { Engine::Current().Get<PhysicsSystem>().AddCollider3D(*this); }

void Collider3D::OnDisable() {
    // With no current system the removal is skipped.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->RemoveCollider3D(*this);
}

Collider3D::~Collider3D() {
    if (slot.value)
        if (PhysicsSystem* s = PhysicsSystem::Current()) s->RemoveCollider3D(*this);
}

} // namespace platform
