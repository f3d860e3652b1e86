/*
 * Controls when the particle system on the same object plays and stops. There are two independent
 * ways to stop it: the delayed Hide that Start(duration) schedules, and the scene time that Update
 * watches. Each method looks the particle system up anew and does without it if there is none.
 */
#include "scenery/BurstParticleScript.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"

using platform::ParticleSystem;

void BurstParticleScript::Reflect(platform::TypeBuilder<BurstParticleScript>& b) {
    b.Field<&BurstParticleScript::timeToHide>()
        .Message<&BurstParticleScript::Hide>("Hide")
        .Message<&BurstParticleScript::EmitAt>("EmitAt");
}

void BurstParticleScript::Start() {
    ParticleSystem* ps = GetComponent<ParticleSystem>();
    if (!ps) return;
    ps->sortingLayerName = "ParticleLayer";
    if (auto* r = GetComponent<platform::ParticleSystemRenderer>()) r->SetSortingLayer("ParticleLayer");
    ps->Stop();
}

void BurstParticleScript::Update() {
    // Zero means no time is set; clearing it makes the stop happen once, so a later
    // Start(duration) can play again.
    if (timeToHide != 0 && platform::Time::timeSinceLevelLoad() >= static_cast<float>(timeToHide)) {
        timeToHide = 0;
        if (ParticleSystem* ps = GetComponent<ParticleSystem>()) ps->Stop();
    }
}

void BurstParticleScript::Start(float durationInSeconds) {
    if (ParticleSystem* ps = GetComponent<ParticleSystem>()) ps->Play();
    // Drops the stop of an earlier call: after calls for 3 seconds at 0 and at 2, the burst ends
    // at 5, not at 3.
    CancelInvoke("Hide");
    Invoke("Hide", durationInSeconds);
}

void BurstParticleScript::Hide() {
    if (ParticleSystem* ps = GetComponent<ParticleSystem>()) ps->Stop();
}

void BurstParticleScript::EmitAt(platform::Vec3) { platform::Log::Info("Emit at"); }
