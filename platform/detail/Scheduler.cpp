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

void Scheduler::Invoke(Component& c, std::string_view method, float delay) {
    const MessageEntry* e = c.GetType().FindMessage(method);
    if (!e || e->paramType) {
        Log::Error("Trying to Invoke method: ", c.GetType().name, ".", method, " couldn't be called.");
        return;
    }
    delayedCalls.push_back({c.Id(), e, clock.time() + std::max(0.0f, delay), nextCallOrder++, clock.frameCount()});
}

void Scheduler::CancelInvoke(const Component& c, std::string_view method) {
    for (auto& d : delayedCalls)
        if (d.entry && d.owner == c.Id() && (method.empty() || d.entry->name == method)) d.entry = nullptr;
}

bool Scheduler::IsInvoking(const Component& c, std::string_view method) const {
    for (const auto& d : delayedCalls)
        if (d.entry && d.owner == c.Id() && (method.empty() || d.entry->name == method)) return true;
    return false;
}

void Scheduler::RunDelayedCalls() {
    // Calls scheduled in this frame, before this pass or during it, wait for a later one.
    const float now = clock.time();
    const int64_t frame = clock.frameCount();
    const size_t n = delayedCalls.size();
    for (;;) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            const DelayedCall& d = delayedCalls[i];
            if (!d.entry || d.frame >= frame || !Due(now, d.due)) continue;
            if (best == n || d.due < delayedCalls[best].due ||
                (d.due == delayedCalls[best].due && d.order < delayedCalls[best].order))
                best = i;
        }
        if (best == n) break;
        DelayedCall d = delayedCalls[best];
        delayedCalls[best].entry = nullptr;
        if (Component* c = store.ComponentAt(d.owner); c && !c->IsDestroyed()) d.entry->invoke(c, {});
    }
    size_t w = 0;
    for (size_t r = 0; r < delayedCalls.size(); ++r) {
        if (!delayedCalls[r].entry || !store.ComponentAt(delayedCalls[r].owner)) continue;
        delayedCalls[w++] = delayedCalls[r];
    }
    delayedCalls.resize(w);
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
    }
    sequences[index].handle = h;
    sequences[index].owner = owner;
    sequences[index].cancelled = false;
    SequenceId id{index, sequences[index].generation};
    h.promise().owner = owner;
    Resume(index);
    return id;
}

void Scheduler::Resume(uint32_t index) {
    Sequence::Handle h = sequences[index].handle;
    sequences[index].running = true;
    h.resume();
    sequences[index].running = false;
    if (h.done() || sequences[index].cancelled) Finish(index);
}

void Scheduler::Finish(uint32_t index) {
    Sequence::Handle h = sequences[index].handle;
    if (!h) return;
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
            if (!CanRun(store.ComponentAt(s.owner))) {
                Finish(static_cast<uint32_t>(i));
                continue;
            }
            const WaitState& w = s.handle.promise().wait;
            if (w.frame >= frame) continue;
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
    delayedCalls.clear();
}

} // namespace platform::detail
