/*
 * Enters ZARWeapon and ZARShot in the component registry; call it before loading scenes or
 * templates that name them.
 */
#include "gameplay/WeaponComponents.h"

#include "gameplay/ZARShot.h"
#include "gameplay/ZARWeapon.h"
#include "platform/ComponentRegistry.h"

void RegisterWeaponComponents() {
    platform::ComponentRegistry::Register<ZAR::ZARWeapon>();
    platform::ComponentRegistry::Register<ZAR::ZARShot>();
}
