/*
 * removeAfter is itself the countdown: each frame takes its game time off, and at zero or below
 * the object is destroyed.
 */
#include "scenery/RCGRemoveAfter.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Time.h"

void RCGRemoveAfter::Reflect(platform::TypeBuilder<RCGRemoveAfter>& b) { b.Field<&RCGRemoveAfter::removeAfter>(); }

void RCGRemoveAfter::Update() {
    removeAfter -= platform::Time::deltaTime();
    if (removeAfter <= 0) platform::Engine::Current().Destroy(&gameObject());
}
