#pragma once
// On a boss: its own track replaces the level's music while it lives; once the boss has died the
// track it displaced comes back, once no other boss fights on. A boss removed without dying (the
// scene closing) leaves the music to whatever screen comes next.
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZAREnemy;

class ZARBossMusic : public platform::Component {
    NR_COMPONENT(ZARBossMusic, platform::Component)
public:
    platform::AudioClipRef bossMusic;    // the boss's track
    platform::AudioClipRef previousMusic; // what played before; restored after the boss's death

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    platform::Ref<ZAREnemy> enemy;
    bool died = false;
};

} // namespace ZAR
