#pragma once
// One slot of the inventory: the display object (its child "Base" shows the stored item's icon) and
// the item stored there. presetItem, when set, is copied into the slot before the first frame. A plain
// record inside ZARInventory.
#include "platform/Handle.h"
#include "platform/TemplateRef.h"

namespace platform {
template <class T> class RecordBuilder;
}

namespace ZAR::Types {

struct InventorySlot {
    platform::ObjectRef slotObject;
    platform::ObjectRef currentItem; // null when empty (never set, used, or destroyed)
    platform::TemplateRef presetItem;

    static void Reflect(platform::RecordBuilder<InventorySlot>& b); // in ZARInventory.cpp
};

} // namespace ZAR::Types
