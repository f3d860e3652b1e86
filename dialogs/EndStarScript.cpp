/*
 * Pops a star in through a chain of two scale tweens. StartGlowing shrinks the star to nothing and
 * grows it past its resting size, and the completion message of that tween starts the second,
 * which brings it back. Both targets are worked out from the scale that Start records, and the
 * message names must match those registered in Reflect.
 */
#include "dialogs/EndStarScript.h"

#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"

using namespace platform;

void EndStarScript::Reflect(TypeBuilder<EndStarScript>& b) {
    b.Message<&EndStarScript::onGlowCompleteCallBack>("onGlowCompleteCallBack")
        .Message<&EndStarScript::onGlow2CompleteCallBack>("onGlow2CompleteCallBack");
}

void EndStarScript::Start() {
    // Recorded once: after StartGlowing has called Start, a second call would take the zero or
    // half-grown scale for the resting one.
    if (!started) originalScale = transform().localScale();
    started = true;
}

void EndStarScript::SetShown(bool on) {
    if (Renderer* r = GetComponent<Renderer>()) r->SetEnabled(on);
}
void EndStarScript::Hide() { SetShown(false); }
void EndStarScript::Show() { SetShown(true); }

void EndStarScript::StartGlowing() {
    Start(); // glowing may come before the star's first frame: its scale is the resting one then
    Show();
    if (AudioSource* source = GetComponent<AudioSource>()) {
        Log::Info("audioSource=", gameObject().name);
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(source);
    } else {
        Log::Info("audioSource=", "null");
    }
    transform().SetLocalScale({0, 0, 0});
    // A resting x of 0.4 grows to 2.5 * 0.4 = 1.0.
    Tween::ScaleTo(gameObject(), {kGlowScale * originalScale.x, kGlowScale * originalScale.y, originalScale.z},
                   {.time = kGrowSeconds, .ease = "easeInOutBounce", .axes = Axes::XY, .onComplete = "onGlowCompleteCallBack"});
}

void EndStarScript::onGlowCompleteCallBack() {
    Tween::ScaleTo(gameObject(), {originalScale.x, originalScale.y, originalScale.z},
                   {.time = kShrinkSeconds, .ease = "easeInOutBounce", .axes = Axes::XY, .onComplete = "onGlow2CompleteCallBack"});
}
