#pragma once
// The inventory on the object tagged "Inventory": a fixed row of slots that hold collected items
// (stowed: their ZARItem disabled, moved onto the slot, their icon shown on the slot's child "Base").
// A full inventory uses the new item at once. UseInventoryItem (reached by name, from the slot buttons)
// uses a stored item for the player; an empty slot, an index outside the row or a player that is
// gone leaves everything as it was. One per level; lives with its object.
#include <string>
#include <vector>

#include "gameplay/InventorySlot.h"
#include "platform/Component.h"
#include "platform/Handle.h"

namespace ZAR {

class ZARItem;

class ZARInventory : public platform::Component {
    NR_COMPONENT(ZARInventory, platform::Component)
public:
    std::string playerTag = "Player";
    platform::ObjectRef playerObject;
    std::vector<Types::InventorySlot> inventorySlots;

    void Start() override;
    // Message "AddToInventory".
    void AddToInventory(platform::Transform* addedItem);
    void UseInventoryItem(int itemIndex);
    void UpdateInventory();

    // The item stored in slot i, or null.
    platform::GameObject* ItemAt(int i) const;

private:
    platform::Transform* Player();
    void Stow(Types::InventorySlot& slot, platform::GameObject& item);
    static void ShowIcon(Types::InventorySlot& slot, const platform::GameObject* item);
};

} // namespace ZAR
