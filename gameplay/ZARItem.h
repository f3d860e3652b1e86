#pragma once
// A pick-up. Every frame it counts its lifetime down (game seconds) and, when the object tagged
// targetTag comes within pickupRange in x and y, is collected: it either goes into the inventory
// (addToInventory, when an object tagged "Inventory" exists) or runs its item functions, each after
// its own delay; either way it gives its score to the game controller, plays a pick-up sound and
// turns its collider off. It stays, inert, until its lifetime (extended past its last delayed
// function) runs out, and then goes after its removal clip. Lives with its object.
#include <string>
#include <vector>

#include "gameplay/ItemFunction.h"
#include "platform/Component.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/TemplateRef.h"
#include "platform/anim/AnimationClipRef.h"
#include "platform/audio/AudioClipRef.h"

namespace platform {
class AudioSource;
}

namespace ZAR {

class ZARItem : public platform::Component {
    NR_COMPONENT(ZARItem, platform::Component)
public:
    std::string targetTag = "Player";
    std::vector<Types::ItemFunction> itemFunction;
    platform::TemplateRef spawnObject;
    bool addToInventory = false;
    float removeAfter = 8;
    platform::AnimationClipRef removeAnimation;
    int score = 1000;
    float pickupRange = 0.5f;
    bool pickedUp = false;
    std::vector<platform::AudioClipRef> audioPickup;
    std::string audioSourceTag = "GameController";
    platform::Ref<platform::AudioSource> audioSource;

    void Start() override;
    void Update() override;

    // Collects the item for otherItem (nothing unless it carries targetTag; nothing for a collector
    // that is already gone). Message "PickupItem".
    void PickupItem(platform::Transform* otherItem);
    void DisableItem();
    platform::Sequence RemoveItem();
    platform::Sequence ExecuteFunction(int functionIndex, float functionDelay);
    platform::Sequence WaitASec(float time);

private:
    bool ColliderEnabled() const;

    bool disabled = false;      // DisableItem ran (stands for the collider on an item without one)
    bool removing = false;      // RemoveItem started: the first one to finish removes the item
};

} // namespace ZAR
