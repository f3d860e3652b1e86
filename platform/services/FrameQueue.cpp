/*
 * Holds posted callbacks under a mutex and runs the due ones from BeginFrame. Each item carries
 * its frame, due time and posting number; BeginFrame moves the due items out under the lock, sorts
 * them, then runs them unlocked, so a callback may post again without deadlock.
 */
#include "platform/services/FrameQueue.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"
#include "platform/Time.h"

namespace platform {
namespace {
// Frame times are sums of floats: a delay of exactly n frames must not slip to n + 1.
constexpr float kDueSlack = 1e-4f;
} // namespace

FrameQueue::FrameQueue() : mainThread(std::this_thread::get_id()) { Attach(); }

FrameQueue::~FrameQueue() {
    *alive = false;
    if (Engine::HasCurrent()) Engine::Current().RemoveSystem(this);
}

void FrameQueue::Attach() {
    // Other threads skip this, so the queue joins the engine's systems from the main thread only.
    if (std::this_thread::get_id() == mainThread && Engine::HasCurrent()) Engine::Current().AddSystem(this);
}

void FrameQueue::Post(std::function<void()> fn, float delaySeconds) {
    if (!fn) return;
    if (!(delaySeconds > 0)) delaySeconds = 0; // also NaN
    {
        std::lock_guard lock(mutex);
        items.push_back({std::move(fn), Time::frameCount(), Time::realtimeSinceStartup() + delaySeconds, nextOrder++});
    }
    Attach();
}

void FrameQueue::Clear() {
    std::lock_guard lock(mutex);
    items.clear();
}

size_t FrameQueue::Pending() const {
    std::lock_guard lock(mutex);
    return items.size();
}

void FrameQueue::BeginFrame() {
    if (onFrame) onFrame();
    std::vector<Item> due;
    {
        std::lock_guard lock(mutex);
        const int64_t frame = Time::frameCount();
        const float now = Time::realtimeSinceStartup() + kDueSlack;
        // Waiting items stay in front and due ones move to the tail. A call posted in frame 10 at
        // 2.0 s with a 0.3 s delay runs in the first frame after 10 whose clock has reached 2.3 s,
        // less the slack.
        auto split = std::stable_partition(items.begin(), items.end(),
                                           [&](const Item& i) { return !(i.frame < frame && i.due <= now); });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(items.end()));
        items.erase(split, items.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Item& a, const Item& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    // Copied because a callback may destroy the queue and its members.
    const std::shared_ptr<bool> stillAlive = alive;
    for (auto& item : due) {
        if (!*stillAlive) return; // an earlier callback replaced the service that owns this queue
        try {
            item.fn();
        } catch (const std::exception& e) {
            Log::Error("FrameQueue: a service callback threw: ", e.what());
        } catch (...) {
            Log::Error("FrameQueue: a service callback threw an unknown exception");
        }
    }
}

} // namespace platform
