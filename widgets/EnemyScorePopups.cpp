/*
 * Finds kills by comparing frames. LateUpdate gathers the living enemies in stillAlive and pops
 * points for a dead one only if alive, the previous frame's list, still has it. An enemy first
 * seen dead therefore pops nothing, and a killed one must stay findable by its tag until the next
 * LateUpdate.
 */
#include "widgets/EnemyScorePopups.h"

#include <algorithm>
#include <cmath>

#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARGameController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "widgets/ScorePopupItem.h"

using namespace platform;

void EnemyScorePopups::Reflect(TypeBuilder<EnemyScorePopups>& b) {
    b.Field<&EnemyScorePopups::enemyTag>().Field<&EnemyScorePopups::popupTemplate>();
}

void EnemyScorePopups::LateUpdate() {
    Engine& engine = Engine::Current();
    engine.FindGameObjectsWithTag(enemyTag, found);
    float multiplier = 1;
    if (GameObject* gc = engine.FindWithTag("GameController"))
        if (auto* controller = gc->GetComponent<ZAR::ZARGameController>()) multiplier = controller->scoreMultiplier;
    stillAlive.clear();
    for (GameObject* o : found) {
        auto* enemy = o->GetComponent<ZAR::ZAREnemy>();
        if (!enemy) continue;
        const ObjectRef ref(o);
        if (!enemy->isDead) {
            stillAlive.push_back(ref);
            continue;
        }
        if (std::find(alive.begin(), alive.end(), ref) == alive.end()) continue; // popped already
        // As the controller counts it: multiplied in single precision, truncated.
        const float points = std::trunc(multiplier * static_cast<float>(enemy->score));
        // Keeps the cast within int's range and drops zero, negative and non-finite results. A
        // multiplier of 1.5 on a score of 25 gives 37.5, so 37 pops.
        if (std::isfinite(points) && points > 0 && points < 2.0e9f) Pop(*o, static_cast<int>(points));
    }
    found.clear();
    // The dead are missing from the new list, so a body that stays in the scene pops once.
    std::swap(alive, stillAlive);
}

void EnemyScorePopups::Pop(GameObject& enemy, int points) {
    const Template* t = popupTemplate.Get();
    if (!t) {
        if (!warned) Log::Warning("EnemyScorePopups: no popup template, kills pop nothing");
        // Limits the warning to one, however many kills follow.
        warned = true;
        return;
    }
    Vec3 at = enemy.transform().position();
    at.z = 0;
    GameObject* popup = Engine::Current().Instantiate(*t, at, Quat{});
    if (auto* item = popup ? popup->GetComponent<ScorePopupItem>() : nullptr) item->BringItForward(points);
}
