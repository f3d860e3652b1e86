/*
 * Does all its work in one loop in Start and has no per-frame code. The loop uses starCount itself
 * as its counter and runs it down even when the template is missing; a count of zero or less
 * creates nothing.
 */
#include "gameplay/ZARStarfield.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Transform.h"

using namespace platform;

namespace ZAR {

void ZARStarfield::Reflect(TypeBuilder<ZARStarfield>& b) {
    b.Field<&ZARStarfield::fieldWidth>()
        .Field<&ZARStarfield::fieldHeight>()
        .Field<&ZARStarfield::starSizeRange>()
        .Field<&ZARStarfield::starCount>()
        .Field<&ZARStarfield::starObject>()
        .Field<&ZARStarfield::offsetZ>();
}

void ZARStarfield::Start() {
    Engine& engine = Engine::Current();
    const Template* star = starObject.Get();
    const float z = transform().position().z + offsetZ;
    while (starCount > 0) {
        --starCount;
        if (!star) continue;
        const Vec3 at{Random::Range(-fieldWidth / 2, fieldWidth / 2), Random::Range(-fieldHeight / 2, fieldHeight / 2), z};
        GameObject* s = engine.Instantiate(*star, at, Quat{});
        if (!s) continue;
        // One draw serves both x and y, so the two scales stay equal; z keeps the scale the
        // instance came with.
        const float size = Random::Range(starSizeRange.x, starSizeRange.y);
        const Vec3 scale = s->transform().localScale();
        s->transform().SetLocalScale({size, size, scale.z});
        s->transform().SetParent(&transform(), true);
    }
}

} // namespace ZAR
