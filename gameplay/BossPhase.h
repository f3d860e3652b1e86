#pragma once
// One phase of a boss: once its health falls to healthFraction of the maximum it swaps to this
// weapon (and this speed, when not negative). A plain record inside ZARBossPhases.
#include "platform/TemplateRef.h"

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct BossPhase {
    float healthFraction = 0.5f; // health / healthMax at or below which the phase begins
    platform::TemplateRef weapon; // replaces the boss's weapon; unset keeps the one it has
    float speed = -1;             // new movement speed; negative keeps the current one

    static void Reflect(platform::RecordBuilder<BossPhase>& b); // in ZARBossPhases.cpp
};

} // namespace ZAR::Types
