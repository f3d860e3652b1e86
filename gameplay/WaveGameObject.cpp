/*
 * Registers the fields of a wave and its spawn entries, and holds back the wave's placed enemies.
 * Awake records them and switches them off; Activate walks the same list to switch them on, and
 * leaves it intact so that it can run again.
 */
#include "gameplay/WaveGameObject.h"

#include "gameplay/ZAREnemy.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace ZAR::Types {

void Spawn::Reflect(platform::RecordBuilder<Spawn>& b) {
    b.Field<&Spawn::spawnObject>()
        .Field<&Spawn::count>()
        .Field<&Spawn::countTemp>()
        .Field<&Spawn::spawnRate>()
        .Field<&Spawn::spawnDelay>()
        .Field<&Spawn::spawnRateCount>()
        .Field<&Spawn::shouldUseFixedSpawnPosition>()
        .Field<&Spawn::spawnInside>();
}

void WaveGameObject::Reflect(platform::TypeBuilder<WaveGameObject>& b) {
    b.Field<&WaveGameObject::waveMessage>()
        .Field<&WaveGameObject::isBossLevel>()
        .Field<&WaveGameObject::spawns>()
        .Field<&WaveGameObject::initialDropItems>()
        .Field<&WaveGameObject::spawnTime>()
        .Field<&WaveGameObject::spawnTimeTemp>()
        .Field<&WaveGameObject::spawnInSequence>();
    b.Message<&WaveGameObject::Activate>("Activate");
}

void WaveGameObject::Awake() {
    std::vector<ZAREnemy*> found;
    gameObject().GetComponentsInChildren<ZAREnemy>(found, false);
    predefinedEnemies.clear();
    predefinedEnemies.reserve(found.size());
    for (ZAREnemy* e : found) predefinedEnemies.emplace_back(e);
    // A second loop, so the list is already complete when the first deactivation takes effect.
    for (ZAREnemy* e : found) e->gameObject().SetActive(false);
}

void WaveGameObject::Activate() {
    // Entries are checked one by one because the list is never pruned: a reference can be empty by
    // now, or its enemy or object destroyed.
    for (const auto& ref : predefinedEnemies)
        if (ZAREnemy* e = ref.Get(); e && !e->IsDestroyed() && !e->gameObject().IsDestroyed())
            e->gameObject().SetActive(true);
}

} // namespace ZAR::Types
