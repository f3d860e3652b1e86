/*
 * Runs an endless pair of tweens, each naming the other as its onComplete message. Start must
 * record the scale before the delayed sequence begins, since both targets derive from it.
 */
#include "widgets/PulsationScript.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/tween/Tween.h"

using namespace platform;

void PulsationScript::Reflect(TypeBuilder<PulsationScript>& b) {
    b.Message<&PulsationScript::scaleFirst>("scaleFirst").Message<&PulsationScript::scaleSecond>("scaleSecond");
}

void PulsationScript::Start() {
    originalScale = transform().localScale();
    StartSequence(StartAfterAWhile());
}

Sequence PulsationScript::StartAfterAWhile() {
    co_await WaitSeconds(static_cast<float>(Random::Range(0, 3)));
    scaleFirst();
}

void PulsationScript::scaleFirst() {
    // The target comes from the recorded scale, not the current one, so the pulses do not add up:
    // a scale of 1 goes to 1.5 and back to 1 each time.
    Tween::ScaleTo(gameObject(), {originalScale.x + kGrowth, originalScale.y + kGrowth, originalScale.z},
                   {.time = kHalfPeriod, .delay = 0, .axes = Axes::XY, .onComplete = "scaleSecond"});
}

void PulsationScript::scaleSecond() {
    Tween::ScaleTo(gameObject(), originalScale, {.time = kHalfPeriod, .axes = Axes::XY, .onComplete = "scaleFirst"});
}
