/*
 * Gathers frame time in Update and calls SpawnItem when dropRate is reached. The "SpawnItem"
 * message causes an extra drop, which advances the same index but leaves the timer alone.
 * RestoreRun can store an index unchecked because SpawnItem brings it into range before use.
 */
#include "gameplay/ZARSpawnItems.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"

using namespace platform;

namespace ZAR {

void ZARSpawnItems::Reflect(TypeBuilder<ZARSpawnItems>& b) {
    b.Field<&ZARSpawnItems::items>()
        .Field<&ZARSpawnItems::itemIndex>()
        .Field<&ZARSpawnItems::dropRate>()
        .Field<&ZARSpawnItems::dropRateCount>()
        .Field<&ZARSpawnItems::dropArea>();
    b.Message<&ZARSpawnItems::SpawnItem>("SpawnItem");
}

void ZARSpawnItems::Update() {
    if (items.empty()) return;
    dropRateCount += Time::deltaTime();
    if (dropRateCount >= dropRate) {
        SpawnItem();
        dropRateCount = 0;
    }
}

void ZARSpawnItems::RestoreRun(int32_t value) { itemIndex = value; }

void ZARSpawnItems::SpawnItem() {
    if (items.empty()) return;
    const int n = static_cast<int>(items.size());
    // Adding n before the second remainder handles negative values: with 4 items, -1 becomes 3,
    // and 9 becomes 1.
    if (itemIndex < 0 || itemIndex >= n) itemIndex = ((itemIndex % n) + n) % n;
    const Vec3 here = transform().position();
    if (const Template* t = items[static_cast<size_t>(itemIndex)].Get()) {
        if (GameObject* item = Engine::Current().Instantiate(*t, here, Quat{}))
            item->transform().SetPosition({Random::Range(dropArea.x, dropArea.width), Random::Range(dropArea.y, dropArea.height), here.z});
    }
    // The turn moves on even when the entry gave no item, so a missing template doesn't hold up
    // the others.
    itemIndex = (itemIndex + 1) % n;
}

} // namespace ZAR
