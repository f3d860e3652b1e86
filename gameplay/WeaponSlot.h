#pragma once
// One muzzle of a weapon and the shot template it fires there. A plain record inside ZARWeapon;
// the muzzle is an object of the weapon's own hierarchy (re-pointed when the weapon is copied).
#include "platform/Handle.h"
#include "platform/TemplateRef.h"

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct WeaponSlot {
    platform::ObjectRef muzzle;       // where the shot starts and which way it points
    platform::TemplateRef shotObject; // the shot fired there

    static void Reflect(platform::RecordBuilder<WeaponSlot>& b); // in ZARWeapon.cpp
};

} // namespace ZAR::Types
