/*
 * Runs a star's pickup, started by a trigger contact with an object tagged "Player" or by the
 * "HitByPlayer" message. Effects come first, then the star is made untouchable and invisible, and
 * its removal is scheduled.
 */
#include "widgets/StarScript.h"

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/Renderer.h"

using namespace platform;

void StarScript::Reflect(TypeBuilder<StarScript>& b) {
    b.Field<&StarScript::hitParticleSystem>().Message<&StarScript::HitByPlayer>("HitByPlayer");
}

// Overwrites whatever the field held before.
void StarScript::Start() { hitParticleSystem = GetComponentInChildren<ParticleSystem>(); }

void StarScript::OnTriggerEnter2D(Collider2D& other) {
    if (other.gameObject().CompareTag("Player")) HitByPlayer();
}

void StarScript::HitByPlayer() {
    AudioSource* source = GetComponent<AudioSource>();
    Log::Info("audioSource=", source ? Str(gameObject().name, " (AudioSource)") : std::string("null"));
    if (source)
        if (SoundFxManager* sound = SoundFxManager::GetInstance()) sound->Play(source);
    if (ParticleSystem* burst = hitParticleSystem.Get()) burst->Play();
    // The bursting component answers "Burst"; a star without one is left alone.
    gameObject().SendMessage("Burst", MessageArg(&gameObject()), SendOptions::DontRequireReceiver);
    // Keeps the star from being hit again while the object waits for its removal.
    if (auto* collider = GetComponent<Collider2D>()) collider->SetEnabled(false);
    if (auto* renderer = GetComponent<Renderer>()) renderer->SetEnabled(false);
    // The delay leaves the sound and the particles time to play, as they belong to the object
    // being removed.
    Engine::Current().Destroy(&gameObject(), kRemoveAfter);
}
