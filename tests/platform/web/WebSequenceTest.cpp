// A timed sequence on the main thread awaits a request that runs on the worker thread.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "TestServer.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Time.h"
#include "platform/web/WebRequest.h"

using namespace platform;

namespace {

class Fetcher : public Component {
    NR_COMPONENT(Fetcher, Component)
public:
    // The url is taken by value so that the coroutine frame owns it; a reference to the caller's
    // temporary could dangle once the sequence is suspended.
    Sequence Fetch(std::string url) {
        // As a local of the coroutine the shared pointer lives across the co_await, so the status
        // can still be read after resuming.
        auto request = WebRequest::Get(url, {{"X-Test", "seq"}}, 5.0f);
        co_await WaitDone(request);
        status = request->Status();
        frameDone = Time::frameCount();
    }
    int status = 0;
    // -1 means the sequence has not resumed yet; the test loop polls for this value to change.
    int64_t frameDone = -1;
};
void Fetcher::Reflect(TypeBuilder<Fetcher>&) {}

TEST(WebSequence, ASequenceResumesInAFrameAfterTheReplyArrived) {
    setenv("NO_PROXY", "127.0.0.1", 1);
    setenv("no_proxy", "127.0.0.1", 1);
    TestServer server;
    Engine engine;
    auto* f = engine.CreateObject("Fetcher")->AddComponent<Fetcher>();
    f->StartSequence(f->Fetch(server.Url("/echo")));
    EXPECT_EQ(f->frameDone, -1) << "never inside the call";
    // Real time and game time advance separately: each turn sleeps at least 1 ms for the worker
    // and steps the engine by 0.02 s. The 5000 turns bound the loop at roughly 5 s or more if no
    // reply comes.
    for (int i = 0; i < 5000 && f->frameDone < 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine.Step(0.02f);
    }
    EXPECT_EQ(f->status, 200);
    EXPECT_GT(f->frameDone, 0);
}

} // namespace
