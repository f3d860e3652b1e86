/*
 * Each frame looks up the tagged objects afresh and moves those in range one step along the line
 * to this object.
 */
#include "gameplay/ZARMagnet.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace platform;

namespace ZAR {

void ZARMagnet::Reflect(TypeBuilder<ZARMagnet>& b) {
    b.Field<&ZARMagnet::magnetRange>().Field<&ZARMagnet::magnetSpeed>().Field<&ZARMagnet::magnetTag>();
}

void ZARMagnet::Update() {
    if (!(magnetRange > 0)) return;
    scratch.clear();
    Engine::Current().FindGameObjectsWithTag(magnetTag, scratch);
    const Vec3 m = transform().position();
    const float step = magnetSpeed * Time::deltaTime();
    for (GameObject* o : scratch) {
        Transform& t = o->transform();
        Vec3 p = t.position();
        // The distance includes z, although the pull changes only x and y.
        if (Vec3::Distance(p, m) > magnetRange) continue;
        const float a = std::atan2(m.y - p.y, m.x - p.x);
        // The angle splits the step: towards a point 3 right and 4 up, a step of 0.1 adds 0.06 and
        // 0.08.
        p.x += std::cos(a) * step;
        p.y += std::sin(a) * step;
        t.SetPosition(p);
    }
    scratch.clear();
}

} // namespace ZAR
