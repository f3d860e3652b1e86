/*
 * Turns a rock entering the trigger into a particle burst, a sound and points, then destroys it.
 * The particle system, audio source and score object are each optional: a missing one skips its
 * own effect and the rest still happens.
 */
#include "demo/DemoGround.h"

#include "demo/DemoSound.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"

using namespace platform;

void DemoGround::Reflect(TypeBuilder<DemoGround>& b) {
    b.Field<&DemoGround::sound>().Field<&DemoGround::points>().Field<&DemoGround::burst>();
}

void DemoGround::OnTriggerEnter2D(Collider2D& other) {
    GameObject& rock = other.gameObject();
    // The IsDestroyed test keeps a rock that is already on its way out from being counted and
    // scored twice.
    if (!rock.CompareTag("Rock") || rock.IsDestroyed()) return;
    ++landed;
    if (auto* ps = GetComponentInChildren<ParticleSystem>()) {
        ps->transform().SetPosition(rock.transform().position());
        ps->Emit(burst);
    }
    if (auto* src = GetComponent<AudioSource>(); src && DemoSoundsOn()) src->PlayOneShot(AudioClipRef(sound));
    if (GameObject* score = Engine::Current().FindWithTag("Score")) score->SendMessage("AddScore", MessageArg(points));
    Engine::Current().Destroy(&rock);
}
