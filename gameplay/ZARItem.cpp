/*
 * Every frame Update runs the lifetime down, starts removal once it is spent, and hands a target
 * that has come close to PickupItem. PickupItem either passes the item's transform to the
 * inventory or starts one ExecuteFunction sequence for each item function, then ends in
 * DisableItem. Collecting does not destroy the item: removeAfter keeps falling, and RemoveItem
 * destroys the object later, which leaves time for the delayed functions.
 */
#include "gameplay/ZARItem.h"

#include <algorithm>

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Collider2D.h"

using namespace platform;

namespace ZAR {

void Types::ItemFunction::Reflect(RecordBuilder<ItemFunction>& b) {
    b.Field<&ItemFunction::functionName>()
        .Field<&ItemFunction::functionParameter>()
        .Field<&ItemFunction::functionTargetTag>()
        .Field<&ItemFunction::functionDelay>();
}

void ZARItem::Reflect(TypeBuilder<ZARItem>& b) {
    b.Field<&ZARItem::targetTag>()
        .Field<&ZARItem::itemFunction>()
        .Field<&ZARItem::spawnObject>()
        .Field<&ZARItem::addToInventory>()
        .Field<&ZARItem::removeAfter>()
        .Field<&ZARItem::removeAnimation>()
        .Field<&ZARItem::score>()
        .Field<&ZARItem::pickupRange>()
        .Field<&ZARItem::pickedUp>()
        .Field<&ZARItem::audioPickup>()
        .Field<&ZARItem::audioSourceTag>();
    b.Message<&ZARItem::PickupItem>("PickupItem")
        .Message<&ZARItem::DisableItem>("DisableItem")
        .Message<&ZARItem::RemoveItem>("RemoveItem")
        .Message<&ZARItem::WaitASec>("WaitASec");
}

void ZARItem::Start() {
    // audioSource only decides whether a pick-up sound is wanted; the sound itself goes through
    // SoundFxManager. Without a tag or clips it is not looked up here.
    if (audioSourceTag.empty() || audioPickup.empty()) return;
    if (GameObject* o = Engine::Current().FindWithTag(audioSourceTag)) audioSource = o->GetComponent<AudioSource>();
}

bool ZARItem::ColliderEnabled() const {
    if (const auto* c = GetComponent<Collider2D>()) return c->enabled();
    return !disabled;
}

void ZARItem::Update() {
    Engine& engine = Engine::Current();
    GameObject* target = engine.FindWithTag(targetTag);
    removeAfter -= Time::deltaTime();
    if (removeAfter <= 0) {
        // A collected item already has its collider off, so its removal clip is not started again
        // here.
        if (ColliderEnabled()) DisableItem();
        // removeAfter stays at or below 0 in later frames; without this flag each of them would
        // start another removal while the clip plays.
        if (!removing) {
            removing = true;
            StartSequence(RemoveItem());
        }
    }
    if (target && !pickedUp) {
        const Vec3 d = target->transform().position() - transform().position();
        if (Vec2{d.x, d.y}.Length() < pickupRange) {
            // Set before the call, so later frames skip the distance test.
            pickedUp = true;
            PickupItem(&target->transform());
        }
    }
}

void ZARItem::PickupItem(Transform* otherItem) {
    if (!otherItem || otherItem->gameObject().IsDestroyed()) return;
    if (otherItem->gameObject().tag() != targetTag) return;
    Engine& engine = Engine::Current();
    // Null both when the item is not meant for the inventory and when none exists; in either case
    // its functions run at once.
    GameObject* inventory = addToInventory ? engine.FindWithTag("Inventory") : nullptr;
    Log::Info("ZARItem::PickupItem ", gameObject().name, inventory ? " into the inventory" : "");
    if (inventory) {
        inventory->SendMessage("AddToInventory", &transform());
    } else {
        for (size_t i = 0; i < itemFunction.size(); ++i) {
            const float d = itemFunction[i].functionDelay;
            // With 3 seconds left and a delay of 5, removeAfter becomes 5.5.
            if (d > removeAfter) removeAfter = d + 0.5f; // outlive the last delayed function
            StartSequence(ExecuteFunction(static_cast<int>(i), d));
        }
        if (const Template* t = spawnObject.Get()) {
            if (GameObject* collector = engine.FindWithTag(targetTag))
                engine.Instantiate(*t, collector->transform().position(), Quat{});
        }
    }
    if (score != 0) {
        if (GameObject* gc = engine.FindWithTag("GameController")) gc->SendMessage("AddScore", score);
    }
    if (audioSource.Get() && !audioPickup.empty()) {
        const size_t n = audioPickup.size();
        // A draw of 1 would index past the end, so the result is capped: with 3 clips, 0.5 gives 1
        // and 1.0 gives 3, cut to 2. The list is not empty here, so n - 1 cannot wrap.
        const size_t i = std::min(n - 1, static_cast<size_t>(Random::Value() * static_cast<float>(n)));
        if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(audioPickup[i]);
    }
    DisableItem();
}

Sequence ZARItem::ExecuteFunction(int functionIndex, float functionDelay) {
    co_await WaitSeconds(functionDelay);
    // Checked after the wait, since the list may have changed meanwhile; for the same reason the
    // sequence carries an index and not a reference.
    if (functionIndex < 0 || functionIndex >= static_cast<int>(itemFunction.size())) co_return;
    const Types::ItemFunction& f = itemFunction[static_cast<size_t>(functionIndex)];
    if (f.functionTargetTag.empty() || f.functionName.empty()) co_return;
    if (GameObject* target = Engine::Current().FindWithTag(f.functionTargetTag)) {
        Log::Info("ZARItem::ExecuteFunction ", f.functionName, " ", f.functionParameter, " at ", f.functionTargetTag);
        target->SendMessage(f.functionName, f.functionParameter);
    }
}

void ZARItem::DisableItem() {
    disabled = true;
    if (removeAnimation.Get()) {
        Animation* anim = GetComponent<Animation>();
        if (!anim) anim = gameObject().GetComponentInChildren<Animation>();
        if (anim) {
            // The clip is added only when the animation has no state of that name, so repeated
            // calls reuse it.
            if (!anim->GetState(removeAnimation.Name())) anim->AddClip(removeAnimation.Get(), removeAnimation.Name());
            anim->Play(removeAnimation.Name());
        }
    }
    if (auto* c = GetComponent<Collider2D>()) c->SetEnabled(false);
}

Sequence ZARItem::RemoveItem() {
    if (removeAnimation.Get()) co_await WaitSeconds(removeAnimation.length());
    Engine::Current().Destroy(&gameObject());
}

Sequence ZARItem::WaitASec(float time) { co_await WaitSeconds(time); }

} // namespace ZAR
