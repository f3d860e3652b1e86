/*
 * Holds the Probe members that act on the engine or are kept out of the header. Each call is
 * logged before any side effect.
 */
#include "PhysicsFixture.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace physics_test {

void Probe::Reflect(platform::TypeBuilder<Probe>& b) { b.Field<&Probe::label>(); }

void Probe::OnTriggerEnter2D(platform::Collider2D& o) {
    Log("TriggerEnter", o);
    // Destroy is deferred, so the probe may still finish this method.
    if (destroyOnEnter) platform::Engine::Current().Destroy(&gameObject());
    if (disableOtherOnEnter) o.SetEnabled(false);
}

void Probe::OnTriggerEnter(platform::Collider3D& o) { Log("TriggerEnter3D", o); }
void Probe::OnCollisionEnter(platform::Collider3D& o) { Log("CollisionEnter3D", o); }

} // namespace physics_test
