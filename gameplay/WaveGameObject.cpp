#include "gameplay/WaveGameObject.h"

#include "gameplay/ZAREnemy.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"

namespace ZAR::Types {

void Spawn::Reflect(platform::RecordBuilder<Spawn>& b) {
    b.Field<&Spawn::spawnObject>("spawnObject")
        .Field<&Spawn::count>("count")
        .Field<&Spawn::countTemp>("countTemp")
        .Field<&Spawn::spawnRate>("spawnRate")
        .Field<&Spawn::spawnDelay>("spawnDelay")
        .Field<&Spawn::spawnRateCount>("spawnRateCount")
        .Field<&Spawn::shouldUseFixedSpawnPosition>("shouldUseFixedSpawnPosition")
        .Field<&Spawn::spawnInside>("spawnInside");
}

void WaveGameObject::Reflect(platform::TypeBuilder<WaveGameObject>& b) {
    b.Field<&WaveGameObject::waveMessage>("waveMessage")
        .Field<&WaveGameObject::isBossLevel>("isBossLevel")
        .Field<&WaveGameObject::spawns>("spawns")
        .Field<&WaveGameObject::initialDropItems>("initialDropItems")
        .Field<&WaveGameObject::spawnTime>("spawnTime")
        .Field<&WaveGameObject::spawnTimeTemp>("spawnTimeTemp")
        .Field<&WaveGameObject::spawnInSequence>("spawnInSequence");
    b.Message<&WaveGameObject::Activate>("Activate");
}

void WaveGameObject::Awake() {
    std::vector<ZAREnemy*> found;
    gameObject().GetComponentsInChildren<ZAREnemy>(found, false);
    predefinedEnemies.clear();
    predefinedEnemies.reserve(found.size());
    for (ZAREnemy* e : found) predefinedEnemies.emplace_back(e);
    for (ZAREnemy* e : found) e->gameObject().SetActive(false);
}

void WaveGameObject::Activate() {
    for (const auto& ref : predefinedEnemies)
        if (ZAREnemy* e = ref.Get(); e && !e->IsDestroyed() && !e->gameObject().IsDestroyed())
            e->gameObject().SetActive(true);
}

} // namespace ZAR::Types
