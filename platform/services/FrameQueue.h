#pragma once
// Calls that an outside service reports back with: each posted call runs on the main thread at the
// start (BeginFrame) of a later frame than the one it was posted in, once delaySeconds of real time
// have passed; never inside Post. Due calls run in order of due time, then of posting. The queue joins
// the current engine as a system when it is made or posted to on the main thread and leaves it when
// destroyed. Post is safe from any thread; everything else is main-thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Engine.h"

namespace platform {

class FrameQueue : public EngineSystem {
public:
    FrameQueue();
    ~FrameQueue() override;
    FrameQueue(const FrameQueue&) = delete;
    FrameQueue& operator=(const FrameQueue&) = delete;

    void Post(std::function<void()> fn, float delaySeconds = 0);
    // Drops every pending call.
    void Clear();
    size_t Pending() const;

    // Runs first in every BeginFrame, before the due calls (the owner's timers).
    std::function<void()> onFrame;

    void BeginFrame() override;

private:
    struct Item {
        std::function<void()> fn;
        int64_t frame = 0; // frame it was posted in
        float due = 0;     // real-time clock
        uint64_t order = 0;
    };
    void Attach();

    mutable std::mutex mutex;
    std::vector<Item> items;
    uint64_t nextOrder = 1;
    std::thread::id mainThread;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true); // a callback may destroy the queue's owner
};

} // namespace platform
