/*
 * These tests send requests to a local TestServer and check the status, body, error text and log
 * lines they leave. Most go through Fetch, which starts a request and blocks until it is done.
 * Tests that must look at a request in flight call Get on "/hold" themselves, wait until the
 * server has it, act, and then release the reply. The server belongs to one test, while the worker
 * that runs the requests carries on from test to test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <limits>
#include <thread>

#include "TestServer.h"
#include "platform/Log.h"
#include "platform/web/WebRequest.h"

using platform::LogCapture;
using platform::WebRequest;

namespace {

// Upper bound in seconds for a blocking wait. A wait ends as soon as its event happens, so a
// generous value costs a passing test nothing.
constexpr float kWait = 5.0f;

class WebRequestTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Loopback must never go through a proxy from the environment. Set before the first
        // request starts the worker, which reads the environment.
        setenv("NO_PROXY", "127.0.0.1", 1);
        // curl looks up the lower-case name first, so an inherited no_proxy would win if just the
        // upper-case one were set.
        setenv("no_proxy", "127.0.0.1", 1);
    }

    // Uses EXPECT because a fatal ASSERT cannot leave a function that returns a value. After a
    // failed wait the caller therefore still gets the request, possibly unfinished.
    std::shared_ptr<WebRequest> Fetch(const std::string& path, WebRequest::Headers headers = {},
                                      std::size_t maxBytes = WebRequest::kDefaultMaxBytes) {
        auto request = WebRequest::Get(server.Url(path), std::move(headers), 5.0f, maxBytes);
        EXPECT_TRUE(request->WaitForTesting(kWait)) << path;
        return request;
    }

    TestServer server;
};

TEST_F(WebRequestTest, SuccessCarriesStatusBodyTypeAndSentHeaders) {
    LogCapture log;
    auto r = Fetch("/echo", {{"X-Test", "a b;c"}, {"User-Agent", "NovaRaider/0.1"}, {"Accept", "*/*"}});
    ASSERT_TRUE(r->IsDone());
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Status(), 200);
    EXPECT_EQ(r->Error(), "");
    // The server answers with the headers it received, so this body proves what was really sent.
    // The redirect test relies on the same leading "X-Test=".
    EXPECT_EQ(r->Text(), "X-Test=a b;c\nUser-Agent=NovaRaider/0.1\nAccept=*/*");
    EXPECT_EQ(r->ContentType(), "text/plain");
    EXPECT_EQ(std::string(r->Bytes().begin(), r->Bytes().end()), r->Text());
    EXPECT_EQ(log.Count("WebRequest"), 0);
}

TEST_F(WebRequestTest, BinaryBodyArrivesByteForByte) {
    auto r = Fetch("/picture");
    ASSERT_TRUE(r->Succeeded()) << r->Error();
    // The zero bytes and line-break bytes matter: a body handled as a C string would end early,
    // and newline translation would change it.
    const std::vector<std::uint8_t> expected{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, '\r', 'I', 'H', 'D', 'R'};
    EXPECT_EQ(r->Bytes(), expected);
    EXPECT_EQ(r->ContentType(), "image/png");
}

TEST_F(WebRequestTest, OnlyTwoHundredsSucceedAndErrorPagesKeepTheirBody) {
    struct Case {
        int status;
        bool succeeds;
    };
    for (const Case c : {Case{200, true}, Case{204, true}, Case{301, false}, Case{404, false}, Case{500, false}}) {
        SCOPED_TRACE(c.status);
        LogCapture log;
        const std::string path = "/status/" + std::to_string(c.status);
        auto r = Fetch(path + "?email=someone%40example.org&token=secret");
        EXPECT_EQ(r->Succeeded(), c.succeeds) << r->Error();
        // A reply with a bad status keeps its status and body, unlike a time-out, which leaves
        // status 0 and no text. A caller can tell the two apart by the status.
        EXPECT_EQ(r->Status(), c.status);
        if (c.succeeds) {
            EXPECT_EQ(r->Error(), "");
            EXPECT_EQ(log.Count("WebRequest"), 0);
        } else {
            EXPECT_EQ(r->Error(), "HTTP " + std::to_string(c.status));
            EXPECT_EQ(r->Text(), "body of " + std::to_string(c.status));
            // The query may carry an address or a token: only scheme, host and path are logged.
            EXPECT_TRUE(log.Has("WebRequest::Get " + server.Url(path) + " failed: HTTP " + std::to_string(c.status)))
                << log.Joined();
            EXPECT_FALSE(log.Contains("secret"));
            // The query holds the address with an escaped "@", so searching for the domain alone
            // finds it in raw and in escaped form.
            EXPECT_FALSE(log.Contains("example.org"));
        }
    }
}

TEST_F(WebRequestTest, TimeOutFailsAtTheTimeOutNotWhenTheServerAnswers) {
    const auto start = std::chrono::steady_clock::now();
    // The server is not released here, so nothing but the 0.3 s limit can end the request. The
    // lower bound of 0.25 s leaves room for timer inaccuracy, and the upper bound of 2 s stays
    // well below kWait.
    auto r = WebRequest::Get(server.Url("/hold"), {}, 0.3f);
    ASSERT_TRUE(r->WaitForTesting(kWait));
    const float took = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->Status(), 0);
    EXPECT_NE(r->Error().find("timed out"), std::string::npos) << r->Error();
    EXPECT_EQ(r->Text(), "");
    EXPECT_GE(took, 0.25f);
    EXPECT_LT(took, 2.0f);
}

TEST_F(WebRequestTest, SlowReplyWithinTheTimeOutSucceeds) {
    auto r = WebRequest::Get(server.Url("/hold"), {}, 5.0f);
    // Waiting for the server first makes the 400 ms count from a request that has really arrived,
    // not from one still being queued.
    ASSERT_TRUE(server.WaitForHeldRequest(kWait));
    // Longer than the other test's whole time-out: a slow reply is not a failure by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    EXPECT_FALSE(r->IsDone());
    server.Release();
    ASSERT_TRUE(r->WaitForTesting(kWait));
    EXPECT_TRUE(r->Succeeded()) << r->Error();
    EXPECT_EQ(r->Text(), "held reply");
}

TEST_F(WebRequestTest, AHeldRequestDoesNotDelayOthers) {
    auto held = WebRequest::Get(server.Url("/hold"), {}, 5.0f);
    ASSERT_TRUE(server.WaitForHeldRequest(kWait));
    // If requests ran one after another, this one could not finish before the held one ended, and
    // the IsDone check below would fail.
    auto quick = Fetch("/status/200");
    EXPECT_TRUE(quick->Succeeded()) << quick->Error();
    EXPECT_FALSE(held->IsDone());
    server.Release();
    ASSERT_TRUE(held->WaitForTesting(kWait));
    EXPECT_TRUE(held->Succeeded()) << held->Error();
}

TEST_F(WebRequestTest, ReplyOverTheCapFails) {
    struct Case {
        const char* path;
        bool succeeds;
    };
    // With a length header curl stops before reading; chunked replies are cut while they arrive.
    for (const Case c : {Case{"/bytes/1000", true}, Case{"/bytes/1001", false}, Case{"/chunked/1000", true},
                         Case{"/chunked/2000", false}}) {
        SCOPED_TRACE(c.path);
        auto r = Fetch(c.path, {}, 1000);
        EXPECT_EQ(r->Succeeded(), c.succeeds) << r->Error();
        if (c.succeeds) {
            EXPECT_EQ(r->Bytes().size(), 1000u);
        } else {
            EXPECT_EQ(r->Error(), "reply larger than 1000 bytes");
            EXPECT_TRUE(r->Bytes().empty());
            EXPECT_EQ(r->Text(), "");
        }
    }
}

TEST_F(WebRequestTest, RedirectsAreFollowedOnlyToWebSchemesAndOnlyFiveTimes) {
    struct Case {
        std::string path;
        bool succeeds;
    };
    const std::string ftp = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/x";
    // The first target is a relative path and is followed to "/echo". The next two lead to other
    // schemes, and "/loop" runs into the redirect limit.
    for (const Case& c : {Case{"/redirect?to=%2Fecho", true}, Case{"/redirect?to=file%3A%2F%2F%2Fetc%2Fpasswd", false},
                          Case{"/redirect?to=" + ftp, false}, Case{"/loop", false}}) {
        SCOPED_TRACE(c.path);
        LogCapture log;
        auto r = Fetch(c.path);
        EXPECT_EQ(r->Succeeded(), c.succeeds) << r->Error();
        if (c.succeeds) {
            // rfind with position 0 can match only at the very start, so this is a prefix test. It
            // shows that the body comes from the target and not from the redirect reply.
            EXPECT_EQ(r->Text().rfind("X-Test=", 0), 0u) << r->Text();
        } else {
            EXPECT_FALSE(r->Error().empty());
            EXPECT_EQ(r->Text(), "");
            EXPECT_EQ(log.Count("WebRequest::Get"), 1) << log.Joined();
        }
    }
}

TEST_F(WebRequestTest, RefusedInputFailsAtOnceWithoutNetwork) {
    struct Case {
        std::string url;
        WebRequest::Headers headers;
    };
    const std::string port = std::to_string(server.Port());
    // The rows cover other schemes, a missing scheme, an empty URL, a space or line break in the
    // URL, line breaks in a header value or name, and an empty header name. A line break let
    // through would add a header of its own to the request.
    const std::vector<Case> cases{
        {"ftp://127.0.0.1:" + port + "/x", {}},
        {"file:///etc/passwd", {}},
        {"gopher://127.0.0.1:" + port + "/", {}},
        {"javascript:alert(1)", {}},
        {"127.0.0.1:" + port + "/echo", {}},
        {"", {}},
        {server.Url("/echo a"), {}},
        {server.Url("/echo\r\nX-Evil: 1"), {}},
        {server.Url("/echo"), {{"X-Test", "a\r\nX-Evil: 1"}}},
        {server.Url("/echo"), {{"X-Test: 1\r\nX-Evil", "1"}}},
        {server.Url("/echo"), {{"", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        LogCapture log;
        auto r = WebRequest::Get(c.url, c.headers, 1.0f);
        // There is no wait before this check: Get has to hand back a request that is already
        // finished.
        ASSERT_TRUE(r->IsDone());
        EXPECT_FALSE(r->Succeeded());
        EXPECT_EQ(r->Status(), 0);
        EXPECT_FALSE(r->Error().empty());
        EXPECT_EQ(log.Count("WebRequest::Get"), 1) << log.Joined();
        // Some of the URLs contain a carriage return, and the failure is still logged once, so the
        // logged text must leave that character out or replace it.
        EXPECT_FALSE(log.Contains("\r")) << "a control character reached the log";
    }
}

TEST_F(WebRequestTest, SchemeIsCaseInsensitive) {
    auto r = WebRequest::Get("HTTP://127.0.0.1:" + std::to_string(server.Port()) + "/echo", {}, 5.0f);
    ASSERT_TRUE(r->WaitForTesting(kWait));
    EXPECT_TRUE(r->Succeeded()) << r->Error();
}

TEST_F(WebRequestTest, CancelEndsARunningRequestQuietly) {
    LogCapture log;
    auto r = WebRequest::Get(server.Url("/hold"), {}, 5.0f);
    ASSERT_TRUE(server.WaitForHeldRequest(kWait));
    r->Cancel();
    // The wait of 1 s is shorter than the request's own 5 s limit and the server still holds the
    // reply, so only the cancel can end the request in time.
    ASSERT_TRUE(r->WaitForTesting(1.0f));
    EXPECT_FALSE(r->Succeeded());
    EXPECT_EQ(r->Error(), "cancelled");
    // Cancelling is the caller's own choice, so unlike the other failures it leaves no log line.
    EXPECT_EQ(log.Count("WebRequest"), 0) << log.Joined();
}

TEST_F(WebRequestTest, DroppingTheLastReferenceMidFlightIsSafe) {
    auto r = WebRequest::Get(server.Url("/hold"), {}, 5.0f);
    ASSERT_TRUE(server.WaitForHeldRequest(kWait));
    // This drops the caller's reference while the server still holds the reply. Whatever the
    // worker needs to finish must not depend on the caller keeping the request.
    r.reset();
    server.Release();
    // The worker carries on with the next request as usual.
    auto next = Fetch("/echo");
    EXPECT_TRUE(next->Succeeded()) << next->Error();
}

TEST_F(WebRequestTest, UnusableTimeOutFallsBackToTheDefault) {
    // NaN needs its own row because every ordered comparison with it is false, so a plain "timeout
    // <= 0" test would let it through.
    for (const float timeout : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(timeout);
        LogCapture log;
        auto r = WebRequest::Get(server.Url("/echo"), {}, timeout);
        ASSERT_TRUE(r->WaitForTesting(kWait));
        EXPECT_TRUE(r->Succeeded()) << r->Error();
        EXPECT_EQ(log.Count("is not usable"), 1) << log.Joined();
    }
}

} // namespace
