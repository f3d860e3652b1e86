/*
 * Moves the world screen's plane to a chosen item and highlights that item's level button.
 * focusToItem raises isTweening, starts the snap and schedules SetTweenFlagToFalse by name.
 */
#include "widgets/WorldSelectSwipingPlane.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/tween/Tween.h"
#include "widgets/WorldButton.h"

using namespace platform;

void WorldSelectSwipingPlane::Reflect(TypeBuilder<WorldSelectSwipingPlane>& b) {
    b.Message<&WorldSelectSwipingPlane::OnDoneTweening>("OnDoneTweening")
        .Message<&WorldSelectSwipingPlane::SetTweenFlagToFalse>("SetTweenFlagToFalse");
}

void WorldSelectSwipingPlane::OnDoneTweening() {
    Log::Info("OnDoneTweening");
    SwipingPlane::OnDoneTweening();
}

// Highlights are refreshed before the index check, so they follow the target even when the plane
// needn't move. targetItemIndex must already be set.
void WorldSelectSwipingPlane::focusToItem(GameObject* target) {
    if (!target) return;
    for (const ObjectRef& ref : itemList)
        if (GameObject* item = ref.Get())
            if (WorldButton* button = item->GetComponent<WorldButton>()) {
                if (item == target) button->Highlight();
                else button->Unhighlight();
            }
    if (currentItemIndex == targetItemIndex) return;
    currentItemIndex = targetItemIndex;
    isTweening = true;
    // Read before Tween::Stop, which would end the running tween this test looks for.
    float delay = Tween::IsRunning(gameObject()) && isDirectionalButtonHeldDown ? kHeldDelay : kDelay;
    Tween::Stop(gameObject());
    // The move is limited to x, so the zeros for y and z don't shift the plane.
    Tween::MoveTo(gameObject(), {SnapX(*target), 0, 0},
                  {.time = kSnapSeconds, .ease = "linear", .axes = Axes::X, .onComplete = "OnDoneTweening"});
    Invoke("SetTweenFlagToFalse", delay);
}
