/*
 * Keeps a limited number of falling rocks in play from one endless sequence begun in Start. Each
 * round counts the live rocks by tag, drops one if there is room, then waits, so a full field just
 * skips its turn.
 */
#include "demo/DemoDropper.h"

#include <vector>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/Rigidbody2D.h"

using namespace platform;

void DemoDropper::Reflect(TypeBuilder<DemoDropper>& b) {
    b.Field<&DemoDropper::rockTemplate>()
        .Field<&DemoDropper::interval>()
        .Field<&DemoDropper::maxRocks>()
        .Field<&DemoDropper::minSpeed>()
        .Field<&DemoDropper::maxSpeed>()
        .Field<&DemoDropper::halfWidth>();
}

void DemoDropper::Start() { StartSequence(Drop()); }

Sequence DemoDropper::Drop() {
    const Template* t = rockTemplate.Get();
    if (!t) {
        Log::Warning("DemoDropper: no rock template");
        co_return;
    }
    std::vector<GameObject*> live;
    while (true) {
        Engine::Current().FindGameObjectsWithTag("Rock", live);
        // The template must carry the tag "Rock", or its copies escape this cap. With maxRocks 10,
        // nine live rocks allow one more and ten allow none until the next round.
        if (static_cast<int>(live.size()) < maxRocks) {
            Vec3 at{Random::Range(-halfWidth, halfWidth), transform().position().y, 0};
            GameObject* rock = Engine::Current().Instantiate(*t, at, Quat{});
            if (auto* body = rock ? rock->GetComponent<Rigidbody2D>() : nullptr) {
                body->SetVelocity({Random::Range(-0.5f, 0.5f), -Random::Range(minSpeed, maxSpeed)});
                body->SetAngularVelocity(Random::Range(-90.0f, 90.0f));
            }
            ++dropped;
        }
        // Drops the raw pointers before the wait, since rocks may be destroyed while the sequence
        // sleeps.
        live.clear();
        co_await WaitSeconds(interval);
    }
}
