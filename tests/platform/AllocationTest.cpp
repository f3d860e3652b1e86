// Counts heap allocations in the steady-state frame: after warm-up a frame must allocate nothing.
#include <gtest/gtest.h>

#include "AllocationCounter.h"
#include "EngineFixture.h"
#include "platform/Fields.h"

using namespace platform;
using namespace testing_support;

namespace {

// Gives each frame the work to be measured: a move, a message by name, a delayed call that re-arms
// itself and a sequence that never ends.
class Busy : public Component {
    NR_COMPONENT(Busy, Component)
public:
    void Start() override {
        StartSequence(Pulse());
        Invoke("Tick", 0.05f);
    }
    void Update() override {
        transform().Translate({0.01f, 0, 0});
        gameObject().SendMessage("Poke", MessageArg(1));
    }
    void Poke(int v) { pokes += v; }
    void Tick() {
        ++ticks;
        Invoke("Tick", 0.05f); // re-arms itself every few frames
    }
    // Loops for good, so its one coroutine frame is made in Start, during the warm-up, and only
    // resumed afterwards.
    Sequence Pulse() {
        while (true) co_await WaitSeconds(0.03f);
    }
    long pokes = 0;
    int ticks = 0;
};
// SendMessage and Invoke go by these strings, so the names here must match the ones used in the
// calls.
void Busy::Reflect(TypeBuilder<Busy>& b) { b.Message<&Busy::Poke>("Poke").Message<&Busy::Tick>("Tick"); }

class AllocationTest : public EngineTest {};

TEST_F(AllocationTest, SteadyStateFrameAllocatesNothing) {
    for (int i = 0; i < 500; ++i) engine.CreateObject("Busy")->AddComponent<Busy>();
    Frames(30); // warm-up: storage grows to its working size
    StartCountingAllocations(CountedThreads::All);
    Frames(100);
    // Counting stops before the checks, because building a test message may allocate.
    const long allocations = StopCountingAllocations();
    EXPECT_EQ(allocations, 0) << "frames of Update, messages, delayed calls and sequences";
    // Guards against an empty success: zero allocations would mean nothing if the delayed calls
    // had not run.
    EXPECT_GT(engine.FindObjectOfType<Busy>()->ticks, 10);
}

} // namespace

namespace {

class Blinker : public Component {
    NR_COMPONENT(Blinker, Component)
public:
    // A new sequence each frame while earlier ones still wait, so several are alive per component
    // and their storage must be reused as they end.
    void Update() override { StartSequence(Flash(Time::frameCount())); }
    Sequence Flash(int64_t frame) {
        co_await WaitSeconds(0.04f);
        last = frame;
    }
    int64_t last = 0;
};
void Blinker::Reflect(TypeBuilder<Blinker>&) {}

TEST_F(AllocationTest, SequencesStartedEveryFrameReuseTheirFrames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "under AddressSanitizer coroutine frames come from the heap";
#endif
    for (int i = 0; i < 100; ++i) engine.CreateObject("Blinker")->AddComponent<Blinker>();
    Frames(30);
    StartCountingAllocations(CountedThreads::All);
    Frames(50);
    const long allocations = StopCountingAllocations();
    EXPECT_EQ(allocations, 0) << "a coroutine frame a component a frame, from the pool";
    // Shows that sequences really ran to their last line: 80 frames have passed, and last is set
    // only after the wait.
    EXPECT_GT(engine.FindObjectOfType<Blinker>()->last, 60);
}

} // namespace

namespace {

class Listener : public Component {
    NR_COMPONENT(Listener, Component)
public:
    void Hear(int v) { heard += v; }
    int heard = 0;
};
void Listener::Reflect(TypeBuilder<Listener>& b) { b.Message<&Listener::Hear>("Hear"); }

TEST_F(AllocationTest, AMessageToAllObjectsAllocatesNothing) {
    for (int i = 0; i < 50; ++i) {
        GameObject* root = engine.CreateObject("Root");
        root->AddComponent<Listener>();
        engine.CreateObject("Child", &root->transform())->AddComponent<Listener>();
    }
    // This call also counts as heard, so each listener ends with 1 + 10 = 11.
    engine.SendMessageToAll("Hear", MessageArg(1)); // warm-up: the list of targets grows once
    StartCountingAllocations(CountedThreads::All);
    for (int i = 0; i < 10; ++i) engine.SendMessageToAll("Hear", MessageArg(1));
    const long allocations = StopCountingAllocations();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(engine.FindObjectOfType<Listener>()->heard, 11);
}

} // namespace
