/*
 * Holds the full gameplay list for the component registry, one Register call per type, with the
 * headers above supplying the types. The controller, enemy and effect registration functions cover
 * seven of these types in smaller groups, and a type added to one of those is not picked up here
 * by itself. A new gameplay component needs its include and its own line in this function.
 */
#include "gameplay/GameplayComponents.h"

#include "gameplay/DelayWaypoint.h"
#include "gameplay/Path.h"
#include "gameplay/RigidbodyMover.h"
#include "gameplay/WaveGameObject.h"
#include "gameplay/WaypointsMover.h"
#include "gameplay/ZARAnimateColors.h"
#include "gameplay/ZARAspectRatios.h"
#include "gameplay/ZARBossMusic.h"
#include "gameplay/ZARBossPhases.h"
#include "gameplay/ZARButtonFunction.h"
#include "gameplay/ZARButtonLoadLevel.h"
#include "gameplay/ZARButtonMenu.h"
#include "gameplay/ZARButtonOpenURL.h"
#include "gameplay/ZARCarrots.h"
#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARFlashStrength.h"
#include "gameplay/ZARGameController.h"
#include "gameplay/ZARInventory.h"
#include "gameplay/ZARItem.h"
#include "gameplay/ZARMagnet.h"
#include "gameplay/ZARNestedCollider.h"
#include "gameplay/ZARPlaySound.h"
#include "gameplay/ZARPlayer.h"
#include "gameplay/ZARRemoveAfter.h"
#include "gameplay/ZARShakeCamera.h"
#include "gameplay/ZARShot.h"
#include "gameplay/ZARSpawnItems.h"
#include "gameplay/ZARStarfield.h"
#include "gameplay/ZARThrowObject.h"
#include "gameplay/ZARToggleSound.h"
#include "gameplay/ZARWaves.h"
#include "gameplay/ZARWeapon.h"
#include "platform/ComponentRegistry.h"

// Types are named as template arguments, so a renamed class or a missing include stops the build
// here instead of showing up when a scene is loaded.
void RegisterGameplayComponents() {
    using platform::ComponentRegistry;
    ComponentRegistry::Register<ZAR::ZARWeapon>();
    ComponentRegistry::Register<ZAR::ZARShot>();
    // This line and the next match RegisterEnemyComponents.
    ComponentRegistry::Register<ZAR::ZAREnemy>();
    ComponentRegistry::Register<ZAR::ZARNestedCollider>();
    ComponentRegistry::Register<ZAR::ZARBossPhases>();
    ComponentRegistry::Register<ZAR::ZARBossMusic>();
    ComponentRegistry::Register<ZAR::ZARPlayer>();
    // This line and the next two match RegisterControllerComponents.
    ComponentRegistry::Register<ZAR::ZARGameController>();
    ComponentRegistry::Register<ZAR::ZARWaves>();
    // Shares the ZAR::Types namespace with plain records such as BossPhase and ItemDrop, which
    // live inside components and so have no line here.
    ComponentRegistry::Register<ZAR::Types::WaveGameObject>();
    // This line and the next match RegisterEffectComponents.
    ComponentRegistry::Register<ZAR::ZARRemoveAfter>();
    ComponentRegistry::Register<ZAR::ZARPlaySound>();
    ComponentRegistry::Register<ZAR::ZARShakeCamera>();
    ComponentRegistry::Register<ZAR::ZARAnimateColors>();
    ComponentRegistry::Register<ZAR::ZARThrowObject>();
    ComponentRegistry::Register<ZAR::ZARStarfield>();
    ComponentRegistry::Register<ZAR::ZARItem>();
    ComponentRegistry::Register<ZAR::ZARInventory>();
    ComponentRegistry::Register<ZAR::ZARSpawnItems>();
    ComponentRegistry::Register<ZAR::ZARMagnet>();
    ComponentRegistry::Register<ZAR::ZARCarrots>();
    ComponentRegistry::Register<ZAR::ZARFlashStrength>();
    ComponentRegistry::Register<ZAR::ZARButtonLoadLevel>();
    ComponentRegistry::Register<ZAR::ZARButtonOpenURL>();
    ComponentRegistry::Register<ZAR::ZARButtonFunction>();
    ComponentRegistry::Register<ZAR::ZARToggleSound>();
    ComponentRegistry::Register<ZAR::ZARButtonMenu>();
    ComponentRegistry::Register<ZAR::ZARAspectRatios>();
    // Path and the three types after it are declared outside the ZAR namespace, hence no prefix.
    ComponentRegistry::Register<Path>();
    ComponentRegistry::Register<DelayWaypoint>();
    ComponentRegistry::Register<WaypointsMover>();
    ComponentRegistry::Register<RigidbodyMover>();
}
