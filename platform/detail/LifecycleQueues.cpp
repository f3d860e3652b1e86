/*
 * Keeps the per-frame component lists and the destroy queues. Each component stores its position
 * in each list, so removal needs no search: it nulls the entry, and CompactFrameLists later closes
 * the gaps and renumbers what is left.
 */
#include "platform/detail/LifecycleQueues.h"

#include "platform/Component.h"

namespace platform::detail {

void LifecycleQueues::AddToFrameLists(Component& c, uint32_t mask) {
    for (int k = 0; k < 3; ++k) {
        // Bit k selects list k: a mask of 5 means Update and FixedUpdate.
        if (!(mask & (1u << k))) continue;
        c.frameListIndex[k] = static_cast<uint32_t>(frameLists[k].size());
        frameLists[k].push_back(&c);
    }
}

void LifecycleQueues::RemoveFromFrameLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        uint32_t i = c.frameListIndex[k];
        if (i == ~0u) continue;
        // The pointer is compared as well, so an outdated index cannot clear another component's
        // entry.
        if (i < frameLists[k].size() && frameLists[k][i] == &c) frameLists[k][i] = nullptr;
        c.frameListIndex[k] = ~0u;
        frameListsDirty = true;
    }
}

void LifecycleQueues::CompactFrameLists() {
    if (!frameListsDirty) return;
    frameListsDirty = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = frameLists[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->frameListIndex[k] = static_cast<uint32_t>(w);
            // w never passes r, so only entries already read are overwritten, and the order is
            // kept.
            list[w++] = list[r];
        }
        list.resize(w);
    }
}

void LifecycleQueues::QueueDestroy(SlotId object, SlotId component) {
    if (!object.IsNull()) destroyObjects.push_back(object);
    if (!component.IsNull()) destroyComps.push_back(component);
}

void LifecycleQueues::QueueDelayedDestroy(SlotId object, SlotId component, float due) {
    delayedDestroys.push_back({object, component, due});
}

} // namespace platform::detail
