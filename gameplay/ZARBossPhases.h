#pragma once
// Next to a boss's ZAREnemy: as the boss's health falls through each phase's fraction, its weapon is
// replaced by the phase's own (and its speed changed), with a sound and an effect to mark the moment.
// Phases are listed from the highest fraction down; each is entered once, in order.
#include <vector>
#include "gameplay/BossPhase.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/TemplateRef.h"
#include "platform/audio/AudioClipRef.h"

namespace ZAR {

class ZAREnemy;

class ZARBossPhases : public platform::Component {
    NR_COMPONENT(ZARBossPhases, platform::Component)
public:
    std::vector<Types::BossPhase> phases; // highest fraction first
    platform::AudioClipRef audioPhase;     // played as a phase begins
    platform::TemplateRef phaseEffect;     // instantiated at the boss as a phase begins
    int phaseIndex = 0;                    // phases entered so far

    void Start() override;
    void Update() override;
    void EnterPhase(int index);

private:
    platform::Ref<ZAREnemy> enemy;
};

} // namespace ZAR
