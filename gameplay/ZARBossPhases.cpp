/*
 * Watches the health of the ZAREnemy on the same object and moves phaseIndex through the phase
 * list as the health fraction falls. Start finds the enemy, Update compares health with the next
 * phase, and EnterPhase applies that phase's changes. Update moves the index; EnterPhase leaves it
 * alone.
 */
#include "gameplay/ZARBossPhases.h"

#include "audio/SoundFxManager.h"
#include "gameplay/ZAREnemy.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"

using namespace platform;

namespace ZAR {

void Types::BossPhase::Reflect(RecordBuilder<BossPhase>& b) {
    b.Field<&BossPhase::healthFraction>().Field<&BossPhase::weapon>().Field<&BossPhase::speed>();
}

void ZARBossPhases::Reflect(TypeBuilder<ZARBossPhases>& b) {
    b.Field<&ZARBossPhases::phases>()
        .Field<&ZARBossPhases::audioPhase>()
        .Field<&ZARBossPhases::phaseEffect>()
        .Field<&ZARBossPhases::phaseIndex>();
}

void ZARBossPhases::Start() {
    enemy = gameObject().GetComponent<ZAREnemy>();
    if (!enemy) Log::Warning("ZARBossPhases::Start no ZAREnemy on ", gameObject().name);
}

void ZARBossPhases::Update() {
    const ZAREnemy* e = enemy.Get();
    // The enemy sets its maximum before its first frame; until then there is nothing to compare.
    if (!e || e->healthMax <= 0 || e->isDead) return;
    const float fraction = e->health / e->healthMax;
    // Looping lets one heavy hit cross several phases in a frame: with fractions 0.7 and 0.4, a
    // fall from 80 to 30 of 100 enters both in order. Since only the next phase is tested, a low
    // fraction listed first would hold back those after it.
    while (phaseIndex < static_cast<int>(phases.size()) &&
           fraction <= phases[static_cast<size_t>(phaseIndex)].healthFraction)
        EnterPhase(phaseIndex++);
}

void ZARBossPhases::EnterPhase(int index) {
    ZAREnemy* e = enemy.Get();
    if (!e || index < 0 || index >= static_cast<int>(phases.size())) return;
    const Types::BossPhase& phase = phases[static_cast<size_t>(index)];
    Log::Info("ZARBossPhases::EnterPhase ", index, " of ", gameObject().name);
    Engine& engine = Engine::Current();
    const Vec3 pos = transform().position();
    const Quat rot = transform().rotation();
    if (const Template* t = phase.weapon.Get()) {
        // The old weapon goes only when the phase names a new one. ZAREnemy::Start stores the
        // first weapon in this same handle.
        if (GameObject* old = e->weaponInstance.Get()) engine.Destroy(old);
        if (GameObject* w = engine.Instantiate(*t, pos, rot)) {
            w->transform().SetParent(&transform());
            e->weaponInstance = w;
        }
    }
    // A negative speed keeps the current one; 0 is applied.
    if (phase.speed >= 0) e->speed = phase.speed;
    if (const Template* fx = phaseEffect.Get()) engine.Instantiate(*fx, pos, Quat{});
    if (audioPhase.IsSet())
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(audioPhase);
}

} // namespace ZAR
