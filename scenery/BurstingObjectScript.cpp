/*
 * Finds the tagged object once in Start and keeps its burst component. Without such an object the
 * reference stays empty, so users of ParticleSystem() must expect null.
 */
#include "scenery/BurstingObjectScript.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"

void BurstingObjectScript::Reflect(platform::TypeBuilder<BurstingObjectScript>& b) {
    b.Message<&BurstingObjectScript::Burst>("Burst");
}

void BurstingObjectScript::Start() {
    if (platform::GameObject* o = platform::Engine::Current().FindWithTag("BurstParticle"))
        thisParticleSystem = o->GetComponent<BurstParticleScript>();
}

void BurstingObjectScript::Burst(platform::GameObject*) {}
