/*
 * Starts looping tweens on its object once, in Start, and leaves them to run, so changing the
 * fields afterwards does not alter the motion.
 */
#include "demo/DemoBob.h"

#include "platform/Fields.h"
#include "platform/tween/Tween.h"

using namespace platform;

void DemoBob::Reflect(TypeBuilder<DemoBob>& b) {
    b.Field<&DemoBob::offset>().Field<&DemoBob::period>().Field<&DemoBob::pulse>().Field<&DemoBob::ease>();
}

void DemoBob::Start() {
    Tween::MoveBy(gameObject(), offset, {.time = period, .ease = Easing(ease), .loop = LoopType::PingPong});
    if (pulse != 0) {
        Vec3 s = transform().localScale();
        // The target is relative to the starting scale: a pulse of 0.2 swings between 1 and 1.2
        // times it.
        Tween::ScaleTo(gameObject(), s * (1 + pulse), {.time = period * 0.5f, .ease = Easing(ease), .loop = LoopType::PingPong});
    }
}
