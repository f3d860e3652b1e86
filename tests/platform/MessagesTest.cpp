/*
 * Checks how messages sent by name reach component methods: how arguments convert, which objects
 * and components hear them, and when delayed calls run. The components register their methods in
 * Reflect, and those methods append to the shared Calls() list, which the tests compare in order.
 * That list keeps earlier entries until it is cleared, so a test clears it before a send it wants
 * to see alone. Delayed calls need Frames() to move the engine on before their effect can be
 * checked.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/Fields.h"
#include "platform/Log.h"

using namespace platform;
using namespace testing_support;
using Strings = std::vector<std::string>;

namespace {

class Base : public Component {
    NR_COMPONENT(Base, Component)
public:
    virtual void Hit() { Calls().push_back("Base.Hit"); }
    // Reports the game time in whole hundredths, rounded by adding a half before the cast: 0.1 s
    // gives 10.5, which is cut to "Later@10".
    void Later() { Calls().push_back("Later@" + std::to_string(static_cast<int>(Time::time() * 100 + 0.5f))); }
    void Other() { Calls().push_back("Other"); }
};
void Base::Reflect(TypeBuilder<Base>& b) {
    b.Message<&Base::Hit>("Hit").Message<&Base::Later>("Later").Message<&Base::Other>("Other");
}

class Derived : public Base {
    NR_COMPONENT(Derived, Base)
public:
    void Hit() override { Calls().push_back("Derived.Hit"); }
};
// Registers nothing, because "Hit" is found through Base; calling &Base::Hit on a Derived still
// dispatches virtually to the override.
void Derived::Reflect(TypeBuilder<Derived>&) {}

class MessagesTest : public EngineTest {};

TEST_F(MessagesTest, ArgumentsConvertToTheReceiversParameter) {
    GameObject* o = engine.CreateObject("O");
    AddRecorder(o, "r");
    Calls().clear();
    struct Case {
        const char* message;
        MessageArg arg;
        const char* expected;
    };
    const Case cases[] = {
        {"TakeInt", MessageArg(7), "r.Int 7"},
        {"TakeInt", MessageArg(-2.9f), "r.Int -2"},  // truncated towards zero
        {"TakeFloat", MessageArg(3), "r.Float 30"},  // an int widens
        {"TakeString", MessageArg("hello"), "r.String hello"},
        {"Ping", MessageArg(5), "r.Ping"},           // no parameter: the argument is ignored
    };
    for (const Case& c : cases) {
        Calls().clear();
        o->SendMessage(c.message, c.arg);
        EXPECT_EQ(Calls(), (Strings{c.expected})) << c.message;
    }
    LogCapture log;
    Calls().clear();
    // Text cannot become an int, so the method is not called at all and the log names the
    // signature that refused it.
    o->SendMessage("TakeInt", MessageArg("text"));
    EXPECT_TRUE(Calls().empty());
    EXPECT_TRUE(log.Contains("does not fit Recorder.TakeInt(int)"));
}

TEST_F(MessagesTest, MissingReceiverIsLoggedOnlyWhenRequiredAndPlayGoesOn) {
    GameObject* o = engine.CreateObject("Target");
    AddRecorder(o, "r");
    LogCapture log;
    o->SendMessage("NoSuchMethod");
    o->SendMessage("NoSuchMethod", SendOptions::DontRequireReceiver);
    EXPECT_EQ(log.Count("SendMessage NoSuchMethod has no receiver!"), 1);
}

TEST_F(MessagesTest, ReachDisabledComponentsButNotInactiveObjectsAndSubclassOverridesWin) {
    GameObject* p = engine.CreateObject("P");
    GameObject* c = engine.CreateObject("C", &p->transform());
    GameObject* off = engine.CreateObject("Off", &p->transform());
    p->AddComponent<Derived>()->SetEnabled(false);
    c->AddComponent<Base>();
    off->AddComponent<Base>();
    off->SetActive(false);
    Calls().clear();
    p->BroadcastMessage("Hit");
    EXPECT_EQ(Calls(), (Strings{"Derived.Hit", "Base.Hit"}));
    Calls().clear();
    p->SendMessage("Hit");
    // SendMessage stays on the object itself, so the child's Base, which the broadcast reached, is
    // silent here.
    EXPECT_EQ(Calls(), (Strings{"Derived.Hit"}));
    Calls().clear();
    engine.SendMessageToAll("Hit");
    EXPECT_EQ(Calls(), (Strings{"Derived.Hit", "Base.Hit"}));
}

TEST_F(MessagesTest, DelayedCallsRunOnGameTimeWhileTheComponentExistsAndCanBeCancelled) {
    GameObject* o = engine.CreateObject("O");
    auto* b = o->AddComponent<Base>();
    b->Invoke("Later", 0.1f);
    // Scheduled after "Later" but due before it, so the expected order shows that calls run by due
    // time and not by order of scheduling.
    b->Invoke("Other", 0.05f);
    b->Invoke("Other", 0.5f);
    EXPECT_TRUE(b->IsInvoking("Later"));
    b->SetEnabled(false); // still runs
    Frames(6);
    EXPECT_EQ(Calls(), (Strings{"Other", "Later@10"}));
    EXPECT_FALSE(b->IsInvoking("Later"));
    EXPECT_TRUE(b->IsInvoking("Other"));
    b->CancelInvoke("Other");
    b->CancelInvoke("Other"); // twice in a frame: the first cancel's gap must not trip the second
    EXPECT_FALSE(b->IsInvoking());
    Frames(30);
    EXPECT_EQ(Calls().size(), 2u);

    Calls().clear();
    b->Invoke("Later", 0.1f);
    Time::SetTimeScale(0);
    Frames(20);
    EXPECT_TRUE(Calls().empty()) << "the game clock stands still";
    // The call is still pending when the clock runs again, so only the destruction of its object
    // can keep it from running.
    Time::SetTimeScale(1);
    engine.Destroy(o);
    Frames(20);
    EXPECT_TRUE(Calls().empty()) << "never after the component is destroyed";

    LogCapture log;
    GameObject* o2 = engine.CreateObject("O2");
    o2->AddComponent<Base>()->Invoke("Missing", 1);
    EXPECT_TRUE(log.Contains("Trying to Invoke method: Base.Missing couldn't be called."));
}

// Schedules a call with zero delay once, either from Update or from a sequence, and records the
// frame of the scheduling and of the run. A value of -1 means it has not happened yet.
class SameFrame : public Component {
    NR_COMPONENT(SameFrame, Component)
public:
    // Start reads this, so it has to be set after AddComponent and before the first frame.
    bool fromSequence = false;
    int64_t scheduledIn = -1;
    int64_t ranIn = -1;
    void Start() override {
        if (fromSequence) StartSequence(Schedule());
    }
    void Update() override {
        // The check on scheduledIn makes this happen once; without it each Update would schedule
        // again and move scheduledIn on.
        if (!fromSequence && scheduledIn < 0) Arm();
    }
    Sequence Schedule() {
        co_await NextFrame();
        Arm();
    }
    void Arm() {
        scheduledIn = Time::frameCount();
        Invoke("Mark", 0);
    }
    void Mark() { ranIn = Time::frameCount(); }
};
void SameFrame::Reflect(TypeBuilder<SameFrame>& b) { b.Message<&SameFrame::Mark>("Mark"); }

TEST_F(MessagesTest, ADelayedCallOfNoDelayRunsInTheNextFrameNotTheOneItWasScheduledIn) {
    for (bool fromSequence : {false, true}) {
        auto* c = engine.CreateObject("O")->AddComponent<SameFrame>();
        c->fromSequence = fromSequence;
        Frames(4);
        ASSERT_GE(c->scheduledIn, 0) << (fromSequence ? "sequence" : "update");
        // A call scheduled in frame 3 has to run in frame 4, whichever part of the frame scheduled
        // it.
        EXPECT_EQ(c->ranIn, c->scheduledIn + 1) << (fromSequence ? "from a sequence" : "from an update");
    }
}

} // namespace
