/*
 * Slides the object with a push that Start draws at random and Update wears down; Start overwrites
 * values given earlier through SetPush, so that call has to come after it.
 */
#include "gameplay/ZARThrowObject.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace platform;

namespace ZAR {

void ZARThrowObject::Reflect(TypeBuilder<ZARThrowObject>& b) {
    b.Field<&ZARThrowObject::pushSpeedRange>()
        .Field<&ZARThrowObject::pushTimeRange>()
        .Field<&ZARThrowObject::randomDirection>();
}

void ZARThrowObject::Start() {
    if (randomDirection) {
        Vec3 e = transform().eulerAngles();
        e.z += Random::Range(0.0f, 360.0f);
        transform().SetEulerAngles(e);
    }
    pushSpeed = Random::Range(pushSpeedRange.x, pushSpeedRange.y);
    pushTime = Random::Range(pushTimeRange.x, pushTimeRange.y);
}

void ZARThrowObject::Update() {
    const float d = Time::deltaTime();
    // The remaining time is a factor of the speed: a pushSpeed of 10 with 0.5 s starts at 5 units
    // per second and covers about 1.25 units.
    transform().Translate(transform().right() * (pushSpeed * pushTime * d));
    pushTime -= d;
    if (pushTime <= 0) Engine::Current().Destroy(this);
}

} // namespace ZAR
