/*
 * Checks over HTTP what the content service sends the game and how it answers malformed requests.
 * The ContentTest cases share one service process, started before the first and deleted after the
 * last, so a case must leave it running, and its log holds lines from earlier cases too. Ordinary
 * requests go through the game's own WebRequest, while those that must arrive byte for byte are
 * written with the raw helpers. The public address test starts its own process because that
 * setting is a start-up argument.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <set>

#include "RawHttp.h"
#include "ServiceProcess.h"
#include "platform/web/WebRequest.h"
#include "platform/web/XmlDocument.h"

using platform::WebRequest;
using testing_support::ServiceProcess;

namespace {

class ContentTest : public testing::Test {
protected:
    // The proxy exceptions are set before any request, so that a proxy configured on the machine
    // is not asked for the loopback address. Both spellings are set because clients differ in
    // which they read.
    static void SetUpTestSuite() {
        setenv("NO_PROXY", "127.0.0.1", 1);
        setenv("no_proxy", "127.0.0.1", 1);
        service = new ServiceProcess();
    }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    // Asked before each test: a failed assertion here skips the test body, so a service that is
    // down is reported once with its own error.
    void SetUp() override { ASSERT_TRUE(service->Running()) << service->Error(); }

    // The request's 5-second limit is shorter than the 10-second wait, so a stalled request should
    // end by itself first. The check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value; callers still have to check the outcome.
    static std::shared_ptr<WebRequest> Fetch(const std::string& pathAndQuery, WebRequest::Headers headers = {}) {
        auto r = WebRequest::Get(service->Url(pathAndQuery), std::move(headers), 5.0f);
        EXPECT_TRUE(r->WaitForTesting(10.0f)) << pathAndQuery;
        return r;
    }

    static ServiceProcess* service;
};
ServiceProcess* ContentTest::service = nullptr;

TEST_F(ContentTest, ConsentDocumentHasEveryElementTheDialogReads) {
    auto r = Fetch("/gdpr/cst.xml", {{"Accept", "*/*"}, {"User-Agent", "NovaRaider/0.1"}});
    ASSERT_TRUE(r->Succeeded()) << r->Error();
    // Looks for a part of the type, so application/xml and text/xml both pass, with or without a
    // charset.
    EXPECT_NE(r->ContentType().find("xml"), std::string::npos) << r->ContentType();
    const auto doc = platform::XmlDocument::Parse(r->Text());
    ASSERT_TRUE(doc.Ok()) << doc.Error();
    for (const char* name : {"titleText", "text1", "text2", "yesText", "noText"}) {
        auto text = doc.FirstText(name);
        ASSERT_TRUE(text) << name << ": " << text.error;
        EXPECT_FALSE(text.text->empty()) << name;
    }
    EXPECT_EQ(*doc.FirstText("enableCheck").text, "yes");
}

TEST_F(ContentTest, PolicyPagesNameTheAppEscaped) {
    struct Case {
        std::string query;
        int status;
        std::string shows;
    };
    // A plain id is shown back and no id gives the general text. Markup, a repeated parameter and
    // an overlong id give 400; the length limit thus lies somewhere from 19 characters, the
    // accepted id, to 599.
    const std::vector<Case> cases{
        {"?app=com.novaraider.game", 200, "com.novaraider.game"},
        {"", 200, "all our apps"},
        {"?app=%3Cscript%3Ealert(1)%3C%2Fscript%3E", 400, "error"},
        {"?app=com.novaraider.game&app=other.app", 400, "error"},
        {"?app=" + std::string(600, 'a'), 400, "error"},
    };
    for (const char* page : {"/links/policy.html", "/links/ads.html"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(page + c.query.substr(0, 60));
            auto r = Fetch(page + c.query);
            EXPECT_EQ(r->Status(), c.status);
            EXPECT_NE(r->Text().find(c.shows), std::string::npos) << r->Text();
            // Holds for the error pages too: a refusal must not repeat the decoded input as
            // markup.
            EXPECT_EQ(r->Text().find("<script>"), std::string::npos);
            if (c.status == 200) {
                EXPECT_NE(r->ContentType().find("text/html"), std::string::npos);
            }
        }
    }
}

// "<picture URL>[-]<link>[-]<id>", the picture served by the same service.
TEST_F(ContentTest, PromotionNamesAPictureTheServiceServes) {
    // The three groups are picture URL, store link and id. regex_match needs the whole body to
    // fit, so even a trailing line break would fail.
    const std::regex reply("(http://127\\.0\\.0\\.1:[0-9]+/apps/promo/images/[a-z]+\\.png)\\[-\\](market://details\\?id="
                           "[a-z.]+)\\[-\\]([a-z]+)");
    std::set<std::string> ids;
    // Repeated because one reply cannot show variety. If two offers were equally likely, 40 equal
    // replies would have odds of 2 in 2^40.
    for (int i = 0; i < 40; ++i) {
        auto r = Fetch("/apps/promo/getPromo.php?app=novaraider&freeVersion=true&os=android");
        ASSERT_TRUE(r->Succeeded()) << r->Error();
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r->Text(), m, reply)) << r->Text();
        EXPECT_NE(m[3].str(), "novaraider") << "a game is never offered itself";
        EXPECT_EQ(m[1].str().rfind(service->BaseUrl(), 0), 0u);
        ids.insert(m[3].str());
        // The picture is fetched while a single id has been seen; once a second is in the set,
        // later rounds check the text alone.
        if (ids.size() == 1 || i == 0) {
            auto picture = WebRequest::Get(m[1].str(), {}, 5.0f);
            ASSERT_TRUE(picture->WaitForTesting(10.0f));
            ASSERT_TRUE(picture->Succeeded()) << picture->Error();
            EXPECT_EQ(picture->ContentType(), "image/png");
            // Must stop the test on a short body, since the next check reads the first four bytes.
            ASSERT_GT(picture->Bytes().size(), 8u);
            EXPECT_EQ(std::string(picture->Bytes().begin(), picture->Bytes().begin() + 4), "\x89PNG");
        }
    }
    EXPECT_GE(ids.size(), 2u) << "the offers rotate";
}

TEST_F(ContentTest, PromotionRefusesBadParametersAndHasNothingForAnUnknownSystem) {
    struct Case {
        std::string query;
        int status;
    };
    // An unknown but well-formed system is no error and gets an empty 200. Missing, repeated,
    // malformed or overlong parameters get 400.
    const std::vector<Case> cases{
        {"?app=novaraider&freeVersion=true&os=plan9", 200},
        {"?app=novaraider&freeVersion=true", 400},
        {"?app=novaraider&freeVersion=maybe&os=android", 400},
        {"?freeVersion=true&os=android", 400},
        {"?app=nova%27%3B%20DROP%20TABLE%20signups%3B--&freeVersion=true&os=android", 400},
        {"?app=novaraider&freeVersion=true&os=android&os=ios", 400},
        {"?app=novaraider&freeVersion=true&os=" + std::string(5000, 'a'), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query.substr(0, 80));
        auto r = Fetch("/apps/promo/getPromo.php" + c.query);
        EXPECT_EQ(r->Status(), c.status);
        if (c.status == 200) {
            EXPECT_EQ(r->Text(), "") << "no offer: fewer than three fields";
        } else {
            EXPECT_NE(r->Text().find("error"), std::string::npos);
        }
    }
}

// The targets cover plain and percent-coded dot segments, files present under another extension or
// folder, a coded absolute path and a coded zero byte after a valid name.
TEST_F(ContentTest, PictureNamesNeverReachTheFileSystem) {
    // Sent raw: curl would resolve the dot segments before sending.
    for (const std::string target :
         {"/apps/promo/images/../promos.json", "/apps/promo/images/..%2Fpromos.json", "/apps/promo/images/%2e%2e%2fpromos.json",
          "/apps/promo/images/../../gdpr/cst.xml", "/apps/promo/images/promos.json", "/apps/promo/images/cometrun.svg",
          "/apps/promo/images/%2Fetc%2Fpasswd", "/apps/promo/images/cometrun.png%00.txt", "/apps/promo/../../../etc/passwd"}) {
        SCOPED_TRACE(target);
        const RawReply r = RawGet(service->Port(), target);
        EXPECT_EQ(r.status, 404) << r.head;
        EXPECT_EQ(r.body.find("promotions"), std::string::npos);
        EXPECT_EQ(r.body.find("root:"), std::string::npos);
    }
    // Shows that the 404s above come from the names and not from a picture folder that serves
    // nothing.
    EXPECT_EQ(RawGet(service->Port(), "/apps/promo/images/cometrun.png").status, 200);
}

TEST_F(ContentTest, OversizedAndOddRequestsAreRefusedAndTheServiceCarriesOn) {
    const int port = service->Port();
    EXPECT_EQ(RawGet(port, "/gdpr/cst.xml?x=" + std::string(20000, 'a')).status, 414);
    std::string headers;
    // Each line is 114 or 115 bytes, so the hundred add up to 11490 bytes.
    for (int i = 0; i < 100; ++i) headers += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'b') + "\r\n";
    EXPECT_EQ(RawExchange(port, "GET /gdpr/cst.xml HTTP/1.1\r\nHost: x\r\n" + headers + "Connection: close\r\n\r\n").status,
              431);
    const RawReply post = RawExchange(port, "POST /subscribe/register.php HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                                std::to_string(100000) + "\r\nConnection: close\r\n\r\n" +
                                                std::string(100000, 'c'));
    // Either status will do: it depends on whether the method or the body size is checked first.
    EXPECT_TRUE(post.status == 405 || post.status == 413) << post.head;
    EXPECT_EQ(RawGet(port, "/nothing/here").status, 404);
    EXPECT_EQ(RawGet(port, "/gdpr/cst.xml").status, 200);
}

// Behind a balancer the pictures are fetched from the public address, whatever Host a client sends.
TEST(PublicUrlTest, PromotionPicturesUseThePublicAddressNotTheHostHeader) {
    ServiceProcess::Options o;
    // The trailing slash is deliberate: the expected URL below has a single slash between host and
    // path.
    o.extraArgs = {"--public-url", "https://promo.example.org/"};
    ServiceProcess service(o);
    ASSERT_TRUE(service.Running()) << service.Error();
    // The Host value contains the reply's own field separator, so copying it into the picture URL
    // would also shift the fields.
    const RawReply r = RawExchange(service.Port(), "GET /apps/promo/getPromo.php?app=novaraider&freeVersion=false&os=android "
                                                   "HTTP/1.1\r\nHost: evil.example[-]x\r\nConnection: close\r\n\r\n");
    ASSERT_EQ(r.status, 200) << r.head;
    EXPECT_EQ(r.body.rfind("https://promo.example.org/apps/promo/images/", 0), 0u) << r.body;
    EXPECT_EQ(r.body.find("evil"), std::string::npos);
}

TEST_F(ContentTest, LogHasOneLineARequestWithoutQueryValues) {
    auto r = Fetch("/links/policy.html?app=com.secret.marker");
    ASSERT_TRUE(r->Succeeded());
    const std::string log = service->LogOnceItHas("GET /links/policy.html?app= 200");
    EXPECT_NE(log.find("GET /links/policy.html?app= 200"), std::string::npos) << log;
    // The log is shared by the suite, so the marker must be a value that no other test sends.
    EXPECT_EQ(log.find("com.secret.marker"), std::string::npos);
    // A decoded line break in the path or a parameter name cannot start a line of its own.
    RawGet(service->Port(), "/gdpr/x%0Dnovaraider-service:%20forged%0Aline?na%0Ame=1");
    // The path stays coded as it was sent, the parameter name keeps its %0A, and the value 1 is
    // dropped. Written decoded, the path would put "line" at the start of a new log line and the
    // name would put "me=" there, which the next two checks look for.
    const std::string after = service->LogOnceItHas("GET /gdpr/x%0Dnovaraider-service:%20forged%0Aline?na%0Ame= 404");
    EXPECT_EQ(after.find("\nline"), std::string::npos) << after;
    EXPECT_EQ(after.find("\nme="), std::string::npos) << after;
    EXPECT_NE(after.find("GET /gdpr/x%0Dnovaraider-service:%20forged%0Aline?na%0Ame= 404"), std::string::npos) << after;
}

} // namespace
