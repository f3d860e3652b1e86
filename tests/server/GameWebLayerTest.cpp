// The game's side of the service: the engine's ServiceEndpoint pointed at the real service, requests
// awaited by a timed sequence as the game's screens and dialogs do.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "ServiceProcess.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/web/ServiceEndpoint.h"
#include "platform/web/XmlDocument.h"

using namespace platform;
using testing_support::ServiceProcess;

namespace {

// Wall-clock seconds: the engine's clocks follow the test's steps.
double Seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

class Asker : public Component {
    NR_COMPONENT(Asker, Component)
public:
    // As the consent dialog asks: its headers and a 2-second time-out.
    Sequence AskConsent() {
        auto request = ServiceEndpoint::Current().Get("/gdpr/cst.xml", {}, {{"Accept", "*/*"}, {"User-Agent", "NovaRaider/0.1"}},
                                                      2.0f);
        co_await WaitDone(request);
        ok = request->Succeeded();
        error = request->Error();
        if (ok) enableCheck = XmlDocument::Parse(request->Text()).FirstText("enableCheck").text.value_or("");
        doneAt = Seconds();
    }
    Sequence SignUp(std::string email) {
        auto request = ServiceEndpoint::Current().Get("/subscribe/register.php", {{"email", email}, {"source", "hopper_lane"}});
        co_await WaitDone(request);
        reply = request->Text();
        doneAt = Seconds();
    }

    bool ok = false;
    std::string error, enableCheck, reply;
    double doneAt = -1;
};
void Asker::Reflect(TypeBuilder<Asker>&) {}

class GameWebLayerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("NO_PROXY", "127.0.0.1", 1);
        setenv("no_proxy", "127.0.0.1", 1);
    }
    void SetUp() override {
        ASSERT_TRUE(service.Running()) << service.Error();
        ASSERT_TRUE(ServiceEndpoint::Current().SetBaseUrl(service.BaseUrl()));
        asker = engine.CreateObject("Asker")->AddComponent<Asker>();
    }
    // Frames until the sequence is done, for at most about 10 s.
    void RunUntilDone() {
        for (int i = 0; i < 2000 && asker->doneAt < 0; ++i) {
            engine.Step(1.0f / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    ServiceProcess service;
    Engine engine;
    Asker* asker = nullptr;
};

TEST_F(GameWebLayerTest, ConsentWordingAndASignupGoThroughTheEndpoint) {
    asker->StartSequence(asker->AskConsent());
    RunUntilDone();
    EXPECT_TRUE(asker->ok) << asker->error;
    EXPECT_EQ(asker->enableCheck, "yes");

    asker->doneAt = -1;
    asker->StartSequence(asker->SignUp("player+nova@example.org"));
    RunUntilDone();
    EXPECT_EQ(asker->reply, "ok\n");
    const std::vector<std::string> rows = service.ListSignups();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].rfind("player+nova@example.org\thopper_lane\t", 0), 0u) << rows[0];
}

// No answer (the service frozen, its port still open) or nothing listening: the request ends by the
// caller's time-out or at once, with one log line, and the game goes on.
TEST_F(GameWebLayerTest, AServiceThatDoesNotAnswerFailsWithinTheTimeOut) {
    service.Freeze();
    LogCapture log;
    const double start = Seconds();
    asker->StartSequence(asker->AskConsent());
    RunUntilDone();
    service.Thaw();
    EXPECT_FALSE(asker->ok);
    EXPECT_LT(asker->doneAt - start, 3.0) << "the 2-second time-out";
    EXPECT_EQ(log.Count("WebRequest::Get"), 1) << log.Joined();

    ASSERT_EQ(service.Stop(), 0);
    asker->doneAt = -1;
    const double again = Seconds();
    asker->StartSequence(asker->AskConsent());
    RunUntilDone();
    EXPECT_FALSE(asker->ok);
    EXPECT_LT(asker->doneAt - again, 1.0) << "a closed port is refused at once";
}

} // namespace
