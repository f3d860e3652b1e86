/*
 * Runs delayed calls and coroutine sequences from reusable slots. A pending call sits in two
 * structures at once: the heap, ordered by due time, and its component's linked list, which
 * cancelling walks. Its slot can be given out again only after it has left the heap. A sequence
 * slot's generation changes when the sequence ends, so old ids stop matching. Start runs a
 * sequence up to its first wait, RunSequences resumes it, and Finish frees its frame.
 */
#include "platform/detail/Scheduler.h"

#include <algorithm>
#include <exception>

#include "platform/Clock.h"
#include "platform/ComponentType.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SizeClassPool.h"
#include "platform/detail/Due.h"
#include "platform/detail/ObjectStore.h"

namespace platform {

void* Sequence::promise_type::operator new(std::size_t size) { return SizeClassPool::Allocate(size); }

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept { SizeClassPool::Free(p, size); }

void Sequence::promise_type::unhandled_exception() {
    try {
        // Rethrown to get at its type. The exception stops here, so the coroutine goes on to its
        // final suspend point and ends like one that ran through.
        throw;
    } catch (const std::exception& e) {
        Log::Error("Sequence ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("Sequence ended by an unknown exception");
    }
}

} // namespace platform

namespace platform::detail {
namespace {
bool CanRun(const Component* c) { return c && !c->IsDestroyed() && c->gameObject().activeInHierarchy(); }
} // namespace

// ---- delayed calls

bool Scheduler::Later(uint32_t a, uint32_t b) const {
    const DelayedCall& x = delayedCalls[a];
    const DelayedCall& y = delayedCalls[b];
    // The standard heap functions keep the greatest element in front, so comparing by "later" puts
    // the earliest call there: 1.5 before 2.0, and for equal times the lower order number.
    return x.due != y.due ? x.due > y.due : x.order > y.order;
}

void Scheduler::Invoke(Component& c, std::string_view method, float delay) {
    const MessageEntry* e = c.GetType().FindMessage(method);
    if (!e || e->paramType) {
        Log::Error("Trying to Invoke method: ", c.GetType().name, ".", method, " couldn't be called.");
        return;
    }
    uint32_t i;
    if (!freeCalls.empty()) {
        i = freeCalls.back();
        freeCalls.pop_back();
    } else {
        i = static_cast<uint32_t>(delayedCalls.size());
        delayedCalls.emplace_back();
        // The lists that hold slot numbers grow with the slots, never when a call is done or moved.
        for (auto* v : {&freeCalls, &callHeap, &deferred})
            if (v->capacity() < delayedCalls.capacity()) v->reserve(delayedCalls.capacity());
    }
    // A negative delay counts as zero. The call becomes the head of its owner's list, with the old
    // head as its next.
    delayedCalls[i] = {c.Id(), e, clock.time() + std::max(0.0f, delay), nextCallOrder++, clock.frameCount(), kNone,
                       c.pendingCalls};
    if (c.pendingCalls != kNone) delayedCalls[c.pendingCalls].prev = i;
    c.pendingCalls = i;
    callHeap.push_back(i);
    std::push_heap(callHeap.begin(), callHeap.end(), [this](uint32_t a, uint32_t b) { return Later(a, b); });
}

void Scheduler::Unlink(uint32_t i, const Component& owner) {
    DelayedCall& d = delayedCalls[i];
    if (d.prev != kNone) delayedCalls[d.prev].next = d.next;
    else owner.pendingCalls = d.next;
    if (d.next != kNone) delayedCalls[d.next].prev = d.prev;
    d.prev = d.next = kNone;
}

void Scheduler::CancelInvoke(const Component& c, std::string_view method) {
    for (uint32_t i = c.pendingCalls; i != kNone;) {
        DelayedCall& d = delayedCalls[i];
        const uint32_t next = d.next;
        if (method.empty() || d.entry->name == method) {
            Unlink(i, c);
            // The slot is not freed here: the heap still holds its number, and a new call placed
            // in it would be in the heap twice. RunDelayedCalls frees it on reaching it.
            d.entry = nullptr;
        }
        i = next;
    }
}

bool Scheduler::IsInvoking(const Component& c, std::string_view method) const {
    for (uint32_t i = c.pendingCalls; i != kNone; i = delayedCalls[i].next)
        if (method.empty() || delayedCalls[i].entry->name == method) return true;
    return false;
}

void Scheduler::RunDelayedCalls() {
    // Calls scheduled in this frame, before this pass or during it, wait for a later one.
    const float now = clock.time();
    const int64_t frame = clock.frameCount();
    auto later = [this](uint32_t a, uint32_t b) { return Later(a, b); };
    deferred.clear();
    while (!callHeap.empty()) {
        const uint32_t i = callHeap.front();
        DelayedCall& d = delayedCalls[i];
        // A live call that is not due ends the pass, since those behind it are due no sooner. A
        // cancelled one in front is removed even before its time.
        if (d.entry && !Due(now, d.due)) break;
        std::pop_heap(callHeap.begin(), callHeap.end(), later);
        callHeap.pop_back();
        if (!d.entry) { // run or cancelled
            freeCalls.push_back(i);
            continue;
        }
        // Set aside, not pushed back at once, or a zero-delay call would return to the front and
        // the loop would not end. Scheduled in frame 7, it goes back after the loop and can run in
        // frame 8.
        if (d.frame >= frame) {
            deferred.push_back(i);
            continue;
        }
        const MessageEntry* e = d.entry;
        Component* c = store.ComponentAt(d.owner);
        // A freed owner's calls are never unlinked: its list went with it.
        if (c) Unlink(i, *c);
        // The slot is given up before the call because the method may itself call Invoke, which
        // can reuse this slot or grow the vector and leave `d` dangling.
        d.entry = nullptr;
        freeCalls.push_back(i);
        if (c && !c->IsDestroyed()) e->invoke(c, {});
    }
    for (uint32_t i : deferred) {
        callHeap.push_back(i);
        std::push_heap(callHeap.begin(), callHeap.end(), later);
    }
}

// ---- sequences

SequenceId Scheduler::Start(SlotId owner, Sequence&& seq) {
    Component* c = store.ComponentAt(owner);
    if (!CanRun(c) || c->gameObject().IsDestroyed()) {
        if (c) Log::Warning("Sequence couldn't be started because the game object '", c->gameObject().name, "' is inactive!");
        return {}; // seq's destructor frees the frame
    }
    Sequence::Handle h = seq.Release();
    if (!h) return {};
    uint32_t index;
    if (!freeSequences.empty()) {
        index = freeSequences.back();
        freeSequences.pop_back();
    } else {
        index = static_cast<uint32_t>(sequences.size());
        sequences.emplace_back();
        if (freeSequences.capacity() < sequences.capacity()) freeSequences.reserve(sequences.capacity());
    }
    sequences[index].handle = h;
    sequences[index].owner = owner;
    sequences[index].cancelled = false;
    // Taken before the first run: a sequence that ends without waiting moves the generation on,
    // and its id then reads as not running.
    SequenceId id{index, sequences[index].generation};
    h.promise().owner = owner;
    Resume(index);
    return id;
}

void Scheduler::Resume(uint32_t index) {
    Sequence::Handle h = sequences[index].handle;
    // While this is set, Stop only marks the slot and RunSequences passes over it. The slot is
    // indexed afresh after resuming, as the resumed code may start sequences and grow the vector.
    sequences[index].running = true;
    h.resume();
    sequences[index].running = false;
    if (h.done() || sequences[index].cancelled) Finish(index);
}

void Scheduler::Finish(uint32_t index) {
    Sequence::Handle h = sequences[index].handle;
    if (!h) return;
    // The slot is emptied and released before destroy, which runs the destructors of the frame's
    // locals: should they call the scheduler, this sequence is already over.
    sequences[index].handle = {};
    sequences[index].cancelled = false;
    if (++sequences[index].generation == 0) sequences[index].generation = 1;
    freeSequences.push_back(index);
    ++finishedCount;
    h.destroy();
}

void Scheduler::Stop(SequenceId id) {
    if (id.index >= sequences.size()) return;
    SequenceSlot& s = sequences[id.index];
    if (s.generation != id.generation || !s.handle) return;
    if (s.running) s.cancelled = true; // it is on the stack: end it once it suspends
    else Finish(id.index);
}

void Scheduler::StopAllOf(SlotId owner) {
    for (uint32_t i = 0; i < sequences.size(); ++i)
        if (sequences[i].handle && sequences[i].owner == owner) Stop({i, sequences[i].generation});
}

bool Scheduler::IsRunning(SequenceId id) const {
    return id.index < sequences.size() && sequences[id.index].generation == id.generation && sequences[id.index].handle;
}

bool Scheduler::Ready(const WaitState& w) const {
    switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameSeconds: return Due(clock.time(), w.until);
    case WaitKind::RealSeconds: return Due(clock.realtimeSinceStartup(), w.until);
    case WaitKind::Predicate: return !w.predicate || w.predicate();
    case WaitKind::Sequence: return !IsRunning(w.other);
    }
    return false;
}

void Scheduler::RunSequences() {
    const int64_t frame = clock.frameCount();
    bool firstPass = true;
    uint64_t finishedBefore;
    do {
        // After the first pass only waits on a sequence can have become ready: one that ended in a
        // later slot than its waiter. A resumed sequence's new wait is of this frame, so none runs twice.
        finishedBefore = finishedCount;
        const size_t n = sequences.size();
        for (size_t i = 0; i < n; ++i) {
            SequenceSlot& s = sequences[i];
            if (!s.handle || s.running) continue;
            // An owner that is freed, destroyed or inactive ends the sequence for good; activating
            // the object again does not bring it back.
            if (!CanRun(store.ComponentAt(s.owner))) {
                Finish(static_cast<uint32_t>(i));
                continue;
            }
            const WaitState& w = s.handle.promise().wait;
            if (w.frame >= frame) continue;
            // Say slot 0 awaits slot 3: the first pass finds 0 not ready, then 3 ends and raises
            // finishedCount, so a second pass resumes 0.
            if (!firstPass && w.kind != WaitKind::Sequence) continue;
            if (Ready(w)) Resume(static_cast<uint32_t>(i));
        }
        firstPass = false;
    } while (finishedCount != finishedBefore);
}

void Scheduler::Clear() {
    for (auto& s : sequences)
        if (s.handle) s.handle.destroy();
    sequences.clear();
    freeSequences.clear();
    // Components may live on, and their pendingCalls would index slots that are gone. The lookup
    // means the store must still exist when the scheduler is destroyed.
    for (const DelayedCall& d : delayedCalls)
        if (d.entry)
            if (Component* c = store.ComponentAt(d.owner)) c->pendingCalls = kNone;
    delayedCalls.clear();
    freeCalls.clear();
    callHeap.clear();
}

} // namespace platform::detail
