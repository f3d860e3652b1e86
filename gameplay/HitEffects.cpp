/*
 * Turns a hit into visible feedback and keeps no state: the caller passes in the template, flash
 * or bar, and a missing template or bar is skipped.
 */
#include "gameplay/HitEffects.h"

#include "platform/Engine.h"
#include "platform/SceneData.h"
#include "platform/anim/Animation.h"

using namespace platform;

namespace ZAR {

GameObject* HitEffects::Place(const Template* effect) {
    if (!effect) return nullptr;
    const GameObject* root = effect->Root();
    if (!root) return nullptr;
    return Engine::Current().Instantiate(*effect, root->transform().position(), root->transform().rotation());
}

void HitEffects::LayFlash(GameObject& flash, Transform& owner, float hitZ) {
    Transform& ft = flash.transform();
    ft.SetParent(&owner);
    Vec3 e = ft.eulerAngles();
    e.z = hitZ + 180.0f;
    ft.SetEulerAngles(e);
    Vec3 p = ft.position();
    p.z = owner.position().z - 0.2f;
    ft.SetPosition(p);
}

void HitEffects::SampleBar(Transform* bar, std::string_view state, float value, float max) {
    // A hit in the frame the enemy dies finds its bar on the way out, its fill already gone.
    if (!bar || bar->gameObject().IsDestroyed()) return;
    auto* anim = bar->gameObject().GetComponent<Animation>();
    if (!anim) return;
    AnimationState* s = anim->GetState(state);
    if (!s) return;
    // A value of 30 out of 120 on a state 2 seconds long gives time 0.5.
    s->time = BarFraction(value, max) * s->length();
    // Enabled just for the Sample call, which applies the pose at that time; disabling it
    // afterwards keeps the bar from playing on.
    s->enabled = true;
    anim->Sample();
    s->enabled = false;
}

} // namespace ZAR
