/*
 * Counts a lifetime down each frame and destroys the object once the time is up and the view
 * condition holds; the countdown simply runs on below zero, so an object still in view goes in the
 * first Update after it is reported invisible.
 */
#include "gameplay/ZARRemoveAfter.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Time.h"
#include "platform/render/Renderer.h"

namespace ZAR {

void ZARRemoveAfter::Reflect(platform::TypeBuilder<ZARRemoveAfter>& b) {
    b.Field<&ZARRemoveAfter::removeAfter>()
        .Field<&ZARRemoveAfter::hasBecameInvisible>()
        .Field<&ZARRemoveAfter::hasRenderer>();
}

void ZARRemoveAfter::Start() { hasRenderer = GetComponent<platform::Renderer>() != nullptr; }

void ZARRemoveAfter::OnBecameInvisible() { hasBecameInvisible = true; }

void ZARRemoveAfter::Update() {
    removeAfter -= platform::Time::deltaTime();
    if (removeAfter <= 0 && (hasBecameInvisible || !hasRenderer)) platform::Engine::Current().Destroy(&gameObject());
}

} // namespace ZAR
