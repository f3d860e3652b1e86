/*
 * Exercises coroutine sequences started on components: when their bodies run, what they can wait
 * for and what ends them. The bodies and a helper's destructor append lines to the shared Calls()
 * log; a test advances the engine by some frames and then compares the log or its last entry. The
 * expected figures rest on a frame of 0.02 s. The last test stores frame numbers in component
 * fields instead, because it compares the moments at which two sequences proceed.
 */
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "platform/Fields.h"

using namespace platform;
using namespace testing_support;
using Strings = std::vector<std::string>;

namespace {

// As a local of a coroutine this lives in the coroutine's frame, so its destructor logs a normal
// finish as well as a sequence ended while suspended.
struct Tracker {
    explicit Tracker(std::string n) : name(std::move(n)) {}
    ~Tracker() { Calls().push_back(name + " freed"); }
    std::string name;
};

class Runner : public Component {
    NR_COMPONENT(Runner, Component)
public:
    Sequence Steps() {
        Tracker t("steps");
        Calls().push_back("step 1");
        co_await WaitSeconds(0.1f);
        // Adding 0.5f rounds to the nearest hundredth before the cast truncates, so a clock at
        // 0.0999 s still logs 10.
        Calls().push_back("step 2 at " + std::to_string(static_cast<int>(Time::time() * 100 + 0.5f)));
        co_await NextFrame();
        Calls().push_back("step 3");
        co_await WaitRealSeconds(0.04f);
        Calls().push_back("step 4");
    }
    Sequence Child() {
        co_await WaitSeconds(0.04f);
        Calls().push_back("child done");
    }
    Sequence Parent() {
        co_await WaitFor(Child());
        Calls().push_back("parent resumed");
        // The lambda reads the flag through this, so the component has to outlive the wait.
        co_await WaitUntil([this] { return flag; });
        Calls().push_back("flag seen");
    }
    Sequence Forever() {
        Tracker t("forever");
        while (true) co_await NextFrame();
    }
    Sequence Named(int n) {
        Calls().push_back("named " + std::to_string(n));
        // With no wait in the body, co_return is what makes this function a coroutine.
        co_return;
    }
    bool flag = false;
};
void Runner::Reflect(TypeBuilder<Runner>& b) { b.Message<&Runner::Named>("Named"); }

class SequenceTest : public EngineTest {};

TEST_F(SequenceTest, RunsSynchronouslyToTheFirstWaitThenStepsAcrossFrames) {
    auto* r = engine.CreateObject("O")->AddComponent<Runner>();
    r->StartSequence(r->Steps());
    EXPECT_EQ(Calls(), (Strings{"step 1"}));
    Frames(5);
    EXPECT_EQ(Calls().back(), "step 2 at 10");
    Frames(1);
    EXPECT_EQ(Calls().back(), "step 3");
    Time::SetTimeScale(0); // real seconds go on at scale 0
    // Two frames cover the 0.04 s real wait; the third leaves room for rounding.
    Frames(3);
    EXPECT_EQ(Calls().back(), "steps freed");
    EXPECT_EQ(Calls()[Calls().size() - 2], "step 4");
}

TEST_F(SequenceTest, WaitsForAnotherSequenceAndAPredicate) {
    auto* r = engine.CreateObject("O")->AddComponent<Runner>();
    r->StartSequence(r->Parent());
    Frames(3);
    EXPECT_EQ(Calls(), (Strings{"child done", "parent resumed"}));
    Frames(3);
    EXPECT_EQ(Calls().size(), 2u);
    r->flag = true;
    Frames(1);
    EXPECT_EQ(Calls().back(), "flag seen");
}

TEST_F(SequenceTest, EndsWithItsOwnerAndFreesItsFrame) {
    GameObject* a = engine.CreateObject("A");
    GameObject* b = engine.CreateObject("B");
    auto* ra = a->AddComponent<Runner>();
    auto* rb = b->AddComponent<Runner>();
    ra->StartSequence(ra->Forever());
    rb->StartSequence(rb->Forever());
    Frames(2);
    // The frame is freed inside this call, with no engine step before the check; the destroyed
    // owner below is checked after one more frame.
    a->SetActive(false);
    EXPECT_EQ(Calls(), (Strings{"forever freed"})) << "deactivating the owner ends it";
    engine.Destroy(b);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"forever freed", "forever freed"}));
    a->SetActive(true);
    auto* r2 = engine.CreateObject("C")->AddComponent<Runner>();
    SequenceId id = r2->StartSequence(r2->Forever());
    EXPECT_TRUE(engine.IsSequenceRunning(id));
    r2->StopAllSequences();
    EXPECT_FALSE(engine.IsSequenceRunning(id));
}

TEST_F(SequenceTest, ANamedMessageThatNamesASequenceStartsIt) {
    GameObject* o = engine.CreateObject("O");
    o->AddComponent<Runner>();
    // No frames are run afterwards, so the body has to start within the send itself.
    o->SendMessage("Named", MessageArg(4));
    EXPECT_EQ(Calls(), (Strings{"named 4"}));
}

TEST_F(SequenceTest, TimeScaleStopsTheGameClockAndPhysicsStepsButNotRealTime) {
    Frames(10);
    EXPECT_NEAR(Time::time(), 0.2f, 1e-5f);
    EXPECT_NEAR(Time::fixedTime(), 0.2f, 1e-4f);
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_NEAR(Time::time(), 0.2f, 1e-5f);
    EXPECT_NEAR(Time::fixedTime(), 0.2f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.4f, 1e-5f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.02f, 1e-6f);
    Time::SetTimeScale(1);
    engine.Step(5.0f); // a long hitch is clamped
    EXPECT_NEAR(Time::deltaTime(), Time::maximumDeltaTime(), 1e-6f);
    // 10 + 10 + 1 frames: those at scale 0 and the clamped one count too.
    EXPECT_EQ(Time::frameCount(), 21);
}

class Awaiter : public Component {
    NR_COMPONENT(Awaiter, Component)
public:
    Sequence Short() {
        co_await WaitSeconds(0.1f);
        endedIn = Time::frameCount();
    }
    Sequence Await(SequenceId other) {
        co_await WaitFor(other);
        resumedIn = Time::frameCount();
    }
    Sequence AwaitChild() {
        co_await WaitFor(Short());
        resumedIn = Time::frameCount();
    }
    int64_t endedIn = -1;
    int64_t resumedIn = -1;
};
void Awaiter::Reflect(TypeBuilder<Awaiter>&) {}

TEST_F(SequenceTest, AnAwaiterResumesInTheFrameTheAwaitedOneEndsWhateverTheirSlots) {
    // On a fresh engine a child started by its waiter takes the later slot; then the freed slots are
    // reused lowest first, so the awaited one started first takes the earlier slot.
    for (bool awaitedFirst : {false, true}) {
        auto* a = engine.CreateObject("O")->AddComponent<Awaiter>();
        // The inner call runs first, so Short is already waiting and has an id when Await is
        // created.
        if (awaitedFirst) a->StartSequence(a->Await(a->StartSequence(a->Short())));
        else a->StartSequence(a->AwaitChild());
        Frames(10);
        // Both fields start at -1, so without this check the equality below would also pass if
        // neither sequence had finished.
        ASSERT_GE(a->endedIn, 0);
        EXPECT_EQ(a->resumedIn, a->endedIn) << (awaitedFirst ? "awaited in the earlier slot" : "awaited in the later slot");
    }
}

} // namespace
