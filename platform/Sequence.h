#pragma once
// Timed sequences: C++20 coroutines run by the engine across frames. Starting one runs it at once up
// to its first wait; each wait resumes in a later frame. A sequence belongs to a component and ends
// when that component's object is deactivated or destroyed, or when it is stopped.
//
//   Sequence Blink() { while (true) { Toggle(); co_await WaitSeconds(0.5f); } }
//   StartSequence(Blink());
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "platform/Handle.h"

namespace platform {

struct SequenceId {
    uint32_t index = 0;
    uint32_t generation = 0;
    constexpr bool operator==(const SequenceId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Predicate, Sequence };

struct WaitState {
    WaitKind kind = WaitKind::None;
    float until = 0;
    int64_t frame = 0; // the frame the wait began in; nothing resumes in that same frame
    std::function<bool()> predicate;
    SequenceId other;
};

class Sequence {
public:
    struct promise_type {
        WaitState wait;
        SlotId owner; // the component that runs it
        Sequence get_return_object() { return Sequence(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from size-class free lists, so starting a sequence in a steady frame allocates nothing.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence(Sequence&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    ~Sequence() {
        if (handle) handle.destroy(); // never started
    }
    Handle Release() { return std::exchange(handle, {}); }

private:
    explicit Sequence(Handle h) : handle(h) {}
    Handle handle;
};

namespace detail {
int64_t CurrentFrame();
float GameClock();
float RealClock();
SequenceId StartChildSequence(SlotId owner, Sequence&& child);
} // namespace detail

// co_await WaitSeconds(s): s seconds of the game clock (stands still at time scale 0).
struct WaitSeconds {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {WaitKind::GameSeconds, detail::GameClock() + seconds, detail::CurrentFrame(), {}, {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitRealSeconds(s): s seconds of real time, whatever the time scale.
struct WaitRealSeconds {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {WaitKind::RealSeconds, detail::RealClock() + seconds, detail::CurrentFrame(), {}, {}};
    }
    void await_resume() const noexcept {}
};

// co_await NextFrame(): resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const {
        h.promise().wait = {WaitKind::NextFrame, 0, detail::CurrentFrame(), {}, {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitUntil(pred): resumes in the first later frame in which pred() is true.
struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        h.promise().wait = {WaitKind::Predicate, 0, detail::CurrentFrame(), std::move(predicate), {}};
    }
    void await_resume() const noexcept {}
};

// co_await WaitFor(id) or co_await WaitFor(Child()): resumes once that sequence has ended.
struct WaitFor {
    SequenceId id;
    std::unique_ptr<Sequence> child;
    explicit WaitFor(SequenceId i) : id(i) {}
    explicit WaitFor(Sequence&& s) : child(std::make_unique<Sequence>(std::move(s))) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) {
        if (child) id = detail::StartChildSequence(h.promise().owner, std::move(*child));
        h.promise().wait = {WaitKind::Sequence, 0, detail::CurrentFrame(), {}, id};
    }
    void await_resume() const noexcept {}
};

// co_await WaitDone(op): an asynchronous operation (web request, background scene load) with IsDone();
// the sequence keeps the operation alive while it waits.
template <class Op> WaitUntil WaitDone(std::shared_ptr<Op> op) {
    return WaitUntil{[op = std::move(op)] { return !op || op->IsDone(); }};
}

} // namespace platform
