#pragma once
// Delayed calls (Invoke) and timed sequences: work a component asks to run in a later frame.
// Neither runs in the frame it was scheduled in. Both belong to a component by handle and end
// with it; the storage of both is reused, so a steady frame allocates nothing. Delayed calls wait
// in a heap by due time; each component links its own, so cancelling one reads only that list.
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Handle.h"
#include "platform/Sequence.h"

namespace platform {
class Clock;
class Component;
struct MessageEntry;
} // namespace platform

namespace platform::detail {

class ObjectStore;

class Scheduler {
public:
    Scheduler(const ObjectStore& store, const Clock& clock) : store(store), clock(clock) {}
    ~Scheduler() { Clear(); }
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // --- delayed calls: a parameterless receiver, after delay seconds of game time ---
    void Invoke(Component& c, std::string_view method, float delay);
    void CancelInvoke(const Component& c, std::string_view method); // empty: all of them
    bool IsInvoking(const Component& c, std::string_view method) const;
    // Due calls in the order of their due time, then of scheduling.
    void RunDelayedCalls();

    // --- sequences ---
    // Runs it at once up to its first wait; null when the owner cannot run one (logged).
    SequenceId Start(SlotId owner, Sequence&& seq);
    void Stop(SequenceId id);
    void StopAllOf(SlotId owner);
    bool IsRunning(SequenceId id) const;
    // Resumes every sequence whose wait is over; one that awaits another resumes in the pass the
    // other ends in, whichever slot either sits in.
    void RunSequences();
    // Frees every sequence's frame without resuming it.
    void Clear();

private:
    static constexpr uint32_t kNone = ~0u;
    struct DelayedCall {
        SlotId owner;
        const MessageEntry* entry = nullptr; // null once run or cancelled: its slot waits for the heap
        float due = 0;
        uint64_t order = 0;
        int64_t frame = 0; // the frame it was scheduled in
        uint32_t prev = kNone, next = kNone; // the owner's list of its pending calls
    };
    struct SequenceSlot {
        Sequence::Handle handle;
        SlotId owner;
        uint32_t generation = 1;
        bool running = false;
        bool cancelled = false;
    };

    bool Later(uint32_t a, uint32_t b) const;
    void Unlink(uint32_t call, const Component& owner);
    void Resume(uint32_t index);
    void Finish(uint32_t index);
    bool Ready(const WaitState& w) const;

    const ObjectStore& store;
    const Clock& clock;
    std::vector<DelayedCall> delayedCalls;
    std::vector<uint32_t> freeCalls;
    std::vector<uint32_t> callHeap; // by due time, then order of scheduling
    std::vector<uint32_t> deferred; // due in this pass but scheduled in this frame
    uint64_t nextCallOrder = 1;
    std::vector<SequenceSlot> sequences;
    std::vector<uint32_t> freeSequences;
    uint64_t finishedCount = 0;
};

} // namespace platform::detail
