/*
 * Checks where the web service address comes from, which addresses are refused and how request
 * URLs are built from it. The fixture gives a test its own asset folder, and tests that need
 * settings write settings/service.json there before pointing an engine at it. The endpoint is
 * reached through Current() while an engine exists, and a refused or absent address leaves it with
 * none, so Url() gives an empty string and Get() fails without a network.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TextFiles.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/web/ServiceEndpoint.h"

using platform::Engine;
using platform::LogCapture;
using platform::ServiceEndpoint;

namespace {

namespace fs = std::filesystem;

class ServiceEndpointTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep tests that run at the same time in separate folders.
        dir = fs::temp_directory_path() / ("nr-endpoint-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir / "settings");
    }
    void TearDown() override { fs::remove_all(dir); }
    void WriteSettings(const std::string& text) { testing_support::WriteText(dir / "settings" / "service.json", text); }

    fs::path dir;
};

TEST_F(ServiceEndpointTest, AddressComesFromTheSettingsFileOfTheEngine) {
    WriteSettings(R"({"baseUrl": "http://127.0.0.1:8480/"})");
    {
        Engine engine;
        engine.SetAssetRoot(dir);
        EXPECT_EQ(ServiceEndpoint::Current().BaseUrl(), "http://127.0.0.1:8480");
        EXPECT_EQ(&ServiceEndpoint::Current(), &ServiceEndpoint::Current());
    }
    Engine fresh;
    // One level too deep on purpose: below this root there is no settings/service.json, and the
    // address of the earlier engine must not carry over.
    fresh.SetAssetRoot(dir / "settings");
    EXPECT_FALSE(ServiceEndpoint::Current().HasAddress()) << "an engine without the file has no service";
}

TEST_F(ServiceEndpointTest, BadSettingsOrAddressesLeaveNoServiceAndSaySo) {
    struct Case {
        std::string file;
        // False for a missing or empty address, which is a valid way to have no service; true
        // where the file or address is malformed.
        bool logs;
    };
    for (const Case& c : std::vector<Case>{{R"({"baseUrl": ""})", false},
                                           {"{}", false},
                                           {"not json", true},
                                           {R"({"baseUrl": 5})", true},
                                           {R"({"baseUrl": "ftp://example.org"})", true},
                                           {R"({"baseUrl": "http://example.org/?a=b"})", true},
                                           {R"({"baseUrl": "http://exa mple.org"})", true}}) {
        SCOPED_TRACE(c.file);
        WriteSettings(c.file);
        // Set up before the engine so that messages from loading the settings are caught.
        LogCapture log;
        Engine engine;
        engine.SetAssetRoot(dir);
        EXPECT_FALSE(ServiceEndpoint::Current().HasAddress());
        EXPECT_EQ(log.Count("ServiceEndpoint"), c.logs ? 1 : 0) << log.Joined();
    }
}

TEST_F(ServiceEndpointTest, UrlJoinsThePathAndEncodesTheQuery) {
    Engine engine;
    ServiceEndpoint& s = ServiceEndpoint::Current();
    EXPECT_EQ(s.Url("/gdpr/cst.xml"), "");
    ASSERT_TRUE(s.SetBaseUrl("https://service.example.org/maker/"));
    EXPECT_EQ(s.Url("/gdpr/cst.xml"), "https://service.example.org/maker/gdpr/cst.xml");
    // The plus sign must become %2B, since a bare one in a query is commonly read as a space.
    EXPECT_EQ(s.Url("/subscribe/register.php", {{"email", "someone+tag@example.org"}, {"source", "hopper_lane"}}),
              "https://service.example.org/maker/subscribe/register.php?email=someone%2Btag%40example.org&source=hopper_lane");
    // The path already has a query, so the pair is joined with & instead of a second question
    // mark.
    EXPECT_EQ(s.Url("/links/policy.html?app=x", {{"a b", "&="}}), "https://service.example.org/maker/links/policy.html?app=x&a%20b=%26%3D");
    EXPECT_FALSE(s.SetBaseUrl("javascript:alert(1)"));
    EXPECT_EQ(s.Url("/gdpr/cst.xml"), "") << "a refused address clears the old one";
}

TEST_F(ServiceEndpointTest, WithoutAnAddressAGetFailsAtOnceWithOneLogLine) {
    Engine engine;
    LogCapture log;
    auto r = ServiceEndpoint::Current().Get("/subscribe/register.php", {{"email", "private@example.org"}});
    // No frame has been run: the failure is there as soon as Get returns.
    ASSERT_TRUE(r->IsDone());
    EXPECT_FALSE(r->Succeeded());
    EXPECT_NE(r->Error().find("no web service address"), std::string::npos);
    ASSERT_EQ(log.Count("WebRequest"), 1) << log.Joined();
    EXPECT_TRUE(log.Contains("WebRequest::Get /subscribe/register.php failed: no web service address"));
    EXPECT_FALSE(log.Contains("private")) << "no query in the log";
}

} // namespace
