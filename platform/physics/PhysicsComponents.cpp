/*
 * Makes one Register call for each physics component class; a class added later needs its own call
 * here before scene and template files can name it.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace platform {

void RegisterPhysicsComponents() {
    ComponentRegistry::Register<Rigidbody2D>();
    ComponentRegistry::Register<BoxCollider2D>();
    ComponentRegistry::Register<CircleCollider2D>();
    ComponentRegistry::Register<PolygonCollider2D>();
    ComponentRegistry::Register<BoxCollider3D>();
}

} // namespace platform
