/*
 * Keeps picked-up items in slots until they are used. A stored item remains a live object: it is
 * moved onto its slot with its ZARItem disabled, and the slot's icon shows its sprite. Adding
 * takes the first free slot, or uses the item at once when none is free. Using sends the item
 * "PickupItem" with the player's transform and then empties the slot. Start and the
 * "UpdateInventory" message fill empty slots from their presets.
 */
#include "gameplay/ZARInventory.h"

#include "gameplay/ZARItem.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Transform.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace ZAR {

void Types::InventorySlot::Reflect(RecordBuilder<InventorySlot>& b) {
    b.Field<&InventorySlot::slotObject>().Field<&InventorySlot::currentItem>().Field<&InventorySlot::presetItem>();
}

void ZARInventory::Reflect(TypeBuilder<ZARInventory>& b) {
    b.Field<&ZARInventory::playerTag>().Field<&ZARInventory::playerObject>().Field<&ZARInventory::inventorySlots>();
    b.Message<&ZARInventory::AddToInventory>("AddToInventory")
        .Message<&ZARInventory::UseInventoryItem>("UseInventoryItem")
        .Message<&ZARInventory::UpdateInventory>("UpdateInventory");
}

void ZARInventory::Start() {
    if (GameObject* p = Engine::Current().FindWithTag(playerTag)) playerObject = p;
    UpdateInventory();
}

// Searches by tag again when the held player is gone, so a replacement is found without another
// Start. Null when there is none.
Transform* ZARInventory::Player() {
    GameObject* p = playerObject.Get();
    if (!p || p->IsDestroyed()) {
        p = Engine::Current().FindWithTag(playerTag);
        playerObject = p;
    }
    return p && !p->IsDestroyed() ? &p->transform() : nullptr;
}

// A bad index, an empty slot and a destroyed item all give null. UseInventoryItem relies on this
// before it indexes the slots itself.
GameObject* ZARInventory::ItemAt(int i) const {
    if (i < 0 || i >= static_cast<int>(inventorySlots.size())) return nullptr;
    GameObject* o = inventorySlots[static_cast<size_t>(i)].currentItem.Get();
    return o && !o->IsDestroyed() ? o : nullptr;
}

void ZARInventory::UpdateInventory() {
    Engine& engine = Engine::Current();
    for (Types::InventorySlot& slot : inventorySlots) {
        if (!slot.currentItem.Get() && slot.presetItem.IsSet()) {
            if (const Template* t = slot.presetItem.Get()) {
                const GameObject* root = t->Root();
                // Starts at the template's own position because Stow changes only x and y, so z
                // has to be right already.
                const Vec3 at = root ? root->transform().position() : Vec3{};
                slot.currentItem = engine.Instantiate(*t, at, Quat{});
            }
        }
        if (GameObject* item = slot.currentItem.Get()) Stow(slot, *item);
    }
}

void ZARInventory::Stow(Types::InventorySlot& slot, GameObject& item) {
    // Keeps the item's own component from running while it waits in the slot.
    if (auto* c = item.GetComponent<ZARItem>()) c->SetEnabled(false);
    if (GameObject* s = slot.slotObject.Get()) {
        const Vec3 at = s->transform().position();
        Vec3 p = item.transform().position();
        p.x = at.x;
        p.y = at.y;
        item.transform().SetPosition(p);
    }
    ShowIcon(slot, &item);
}

void ZARInventory::ShowIcon(Types::InventorySlot& slot, const GameObject* item) {
    GameObject* s = slot.slotObject.Get();
    Transform* base = s ? s->transform().Find("Base") : nullptr;
    auto* icon = base ? base->gameObject().GetComponent<SpriteRenderer>() : nullptr;
    if (!icon) return;
    // The search includes inactive children. A null item, as after use, clears the icon.
    const auto* from = item ? item->GetComponentInChildren<SpriteRenderer>(true) : nullptr;
    icon->sprite = from ? from->sprite : SpriteRef();
}

void ZARInventory::AddToInventory(Transform* addedItem) {
    if (!addedItem) return;
    GameObject& item = addedItem->gameObject();
    for (size_t i = 0; i < inventorySlots.size(); ++i) {
        // A slot whose item has been destroyed counts as free and is filled again.
        if (ItemAt(static_cast<int>(i))) continue;
        inventorySlots[i].currentItem = &item;
        Stow(inventorySlots[i], item);
        return;
    }
    // Every slot is full: the item is used now.
    if (auto* c = item.GetComponent<ZARItem>()) c->addToInventory = false;
    item.SendMessage("PickupItem", Player());
}

void ZARInventory::UseInventoryItem(int itemIndex) {
    GameObject* item = ItemAt(itemIndex);
    if (!item) return;
    Transform* player = Player();
    if (!player) return; // nobody to use it on: it stays in its slot
    Log::Info("ZARInventory::UseInventoryItem ", itemIndex, " ", item->name);
    // Cleared before the message goes out, so the item already counts as one to use when it
    // handles the pickup.
    if (auto* c = item->GetComponent<ZARItem>()) c->addToInventory = false;
    item->SendMessage("PickupItem", player);
    Types::InventorySlot& slot = inventorySlots[static_cast<size_t>(itemIndex)];
    // Drops only the slot's reference; the inventory does not destroy the object.
    slot.currentItem = ObjectRef();
    ShowIcon(slot, nullptr);
}

} // namespace ZAR
