/*
 * Puts the enemy and its nested collider in the component registry, as RegisterGameplayComponents
 * also does.
 */
#include "gameplay/EnemyComponents.h"

#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARNestedCollider.h"
#include "platform/ComponentRegistry.h"

void RegisterEnemyComponents() {
    platform::ComponentRegistry::Register<ZAR::ZAREnemy>();
    platform::ComponentRegistry::Register<ZAR::ZARNestedCollider>();
}
