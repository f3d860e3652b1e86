#pragma once
// The lists the frame walks: components with Update, LateUpdate and FixedUpdate (removal leaves a
// null entry that the end of the frame compacts, so a walk never skips anyone), the components
// waiting for Start, and the objects and components waiting to be destroyed. Every list keeps its
// storage, so a steady frame allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/Handle.h"

namespace platform {
class Component;
} // namespace platform

namespace platform::detail {

enum class FrameList : int { Update = 0, LateUpdate = 1, FixedUpdate = 2 };

class LifecycleQueues {
public:
    // mask: the ComponentType callbacks bits, one per FrameList.
    void AddToFrameLists(Component& c, uint32_t mask);
    void RemoveFromFrameLists(Component& c);
    void CompactFrameLists();
    // Calls fn on the entries present when the walk began; ones removed meanwhile are skipped.
    template <class Fn> void ForEach(FrameList list, Fn&& fn) {
        auto& l = frameLists[static_cast<int>(list)];
        const size_t n = l.size();
        for (size_t i = 0; i < n; ++i)
            if (Component* c = l[i]) fn(*c);
    }

    void QueueStart(SlotId component) { startQueue.push_back(component); }
    // Starts may queue more starts, which belong to this same pass.
    template <class Fn> void DrainStarts(Fn&& fn) {
        while (!startQueue.empty()) {
            startBatch.clear();
            startBatch.swap(startQueue);
            for (SlotId id : startBatch) fn(id);
            startBatch.clear();
        }
    }

    void QueueDestroy(SlotId object, SlotId component);
    void QueueDelayedDestroy(SlotId object, SlotId component, float due);
    // Moves the delayed destroys that are due at game time `now` to fn (object, component).
    template <class Due, class Fn> void TakeDueDestroys(Due&& due, Fn&& fn) {
        for (size_t i = 0; i < delayedDestroys.size();) {
            if (due(delayedDestroys[i].due)) {
                DelayedDestroy d = delayedDestroys[i];
                delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
                fn(d.object, d.component);
            } else {
                ++i;
            }
        }
    }
    // Batches, components first: OnDisable and OnDestroy may queue more, which the next round takes.
    template <class FnC, class FnO> void DrainDestroys(FnC&& component, FnO&& object) {
        while (!destroyObjects.empty() || !destroyComps.empty()) {
            destroyBatch.clear();
            destroyBatch.swap(destroyComps);
            for (SlotId id : destroyBatch) component(id);
            destroyBatch.clear();
            destroyBatch.swap(destroyObjects);
            for (SlotId id : destroyBatch) object(id);
            destroyBatch.clear();
        }
    }
    // Room for this many destroys in one frame; the queues and the batch swap storage, so all three get it.
    void ReserveDestroys(size_t n) {
        for (auto* v : {&destroyObjects, &destroyComps, &destroyBatch})
            if (v->capacity() < n) v->reserve(n);
    }
    // Scratch for the pre-order walk of a tree being destroyed; callers push after size() and shrink back.
    std::vector<SlotId>& TreeScratch() { return destroyTree; }

private:
    struct DelayedDestroy {
        SlotId object;
        SlotId component;
        float due = 0;
    };

    std::vector<Component*> frameLists[3]; // null entries are removed ones
    bool frameListsDirty = false;
    std::vector<SlotId> startQueue;
    std::vector<SlotId> startBatch;
    std::vector<SlotId> destroyObjects;
    std::vector<SlotId> destroyComps;
    std::vector<SlotId> destroyBatch;
    std::vector<SlotId> destroyTree;
    std::vector<DelayedDestroy> delayedDestroys;
};

} // namespace platform::detail
