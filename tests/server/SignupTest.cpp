#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "ServiceProcess.h"
#include "SignupStores.h"
#include "platform/web/Url.h"
#include "platform/web/WebRequest.h"

using platform::UrlEncode;
using platform::WebRequest;
using testing_support::ServiceProcess;

namespace {

class SignupTest : public testing::TestWithParam<StoreKind> {
protected:
    static void SetUpTestSuite() {
        setenv("NO_PROXY", "127.0.0.1", 1);
        setenv("no_proxy", "127.0.0.1", 1);
    }

    void SetUp() override {
        NR_SCRATCH_DATABASE_OR_RETURN(database, GetParam());
        ServiceProcess::Options o;
        o.database = database.Url();
        service = std::make_unique<ServiceProcess>(o);
        ASSERT_TRUE(service->Running()) << service->Error();
    }

    // What the game sends: each value percent-encoded as a query component.
    std::shared_ptr<WebRequest> Register(const std::string& email, const std::string& source = "hopper_lane") {
        return RegisterRaw("email=" + UrlEncode(email) + "&source=" + UrlEncode(source));
    }
    std::shared_ptr<WebRequest> RegisterRaw(const std::string& query) {
        auto r = WebRequest::Get(service->Url("/subscribe/register.php?" + query), {}, 5.0f);
        EXPECT_TRUE(r->WaitForTesting(10.0f));
        return r;
    }
    std::vector<std::string> Emails() {
        int code = -1;
        std::vector<std::string> out;
        for (const std::string& line : service->ListSignups(&code)) out.push_back(line.substr(0, line.find('\t')));
        EXPECT_EQ(code, 0);
        return out;
    }

    ScratchDb database;
    std::unique_ptr<ServiceProcess> service;
};

TEST_P(SignupTest, AnAddressIsStoredOnceAndListedWithItsSource) {
    for (const std::string form : {"Someone+tag@Example.ORG", "someone+tag@example.org", "SOMEONE+TAG@EXAMPLE.ORG"}) {
        auto r = Register(form);
        EXPECT_TRUE(r->Succeeded()) << r->Error() << " " << r->Text();
        EXPECT_EQ(r->Text(), "ok\n") << "a repeat is answered like a first sign-up";
    }
    const std::vector<std::string> lines = service->ListSignups();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].rfind("someone+tag@example.org\thopper_lane\t20", 0) == 0) << lines[0];
    EXPECT_EQ(lines[0].back(), 'Z');
}

TEST_P(SignupTest, BadAddressesAreRefusedWithAnErrorAndNotStored) {
    const std::vector<std::string> bad{
        "", "plain", "a@b", "@example.org", "a@", "a@@example.org", "a b@example.org", ".a@example.org",
        "a.@example.org", "a..b@example.org", "a@-example.org", "a@example-.org", "a@example.o", "a@example.123",
        "a@exa_mple.org", "a@[127.0.0.1]", "\"a\"@example.org", "a@example.org\r\nBcc: x@example.org",
        std::string("a\0b@example.org", 15), "\xC3\xA9@example.org", std::string(65, 'a') + "@example.org",
        "a@" + std::string(250, 'b') + ".org", "x'); DROP TABLE signups;--@example.org",
    };
    for (const std::string& address : bad) {
        SCOPED_TRACE(address.substr(0, 80));
        auto r = Register(address);
        EXPECT_EQ(r->Status(), 400);
        EXPECT_NE(r->Text().find("error"), std::string::npos) << r->Text();
    }
    EXPECT_TRUE(Emails().empty());
    // A '+' sent unencoded is a space in a query: refused, which is why the game encodes it as %2B.
    EXPECT_EQ(RegisterRaw("email=a+b@example.org&source=hopper_lane")->Status(), 400);
    EXPECT_EQ(RegisterRaw("source=hopper_lane")->Status(), 400);
    EXPECT_EQ(RegisterRaw("email=a@example.org&email=b@example.org")->Status(), 400);
    EXPECT_EQ(Register("a@example.org", "a b")->Status(), 400);
    EXPECT_EQ(Register("a@example.org", std::string(100, 's'))->Status(), 400);
    EXPECT_EQ(RegisterRaw("email=" + std::string(6000, 'a') + "%40example.org")->Status(), 400);
    EXPECT_TRUE(Emails().empty());
}

// Quotes and SQL in a valid address are data: stored as sent, the table untouched.
TEST_P(SignupTest, SqlLookingAddressesAreStoredAsText) {
    const std::vector<std::string> odd{"o'brien@example.org", "x'or'1'='1@example.org", "a'--@example.org",
                                       "robert%27%3bdrop@example.org"};
    for (const std::string& address : odd) EXPECT_EQ(Register(address)->Text(), "ok\n") << address;
    std::vector<std::string> stored = Emails();
    std::sort(stored.begin(), stored.end());
    std::vector<std::string> expected = odd;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(Register("after@example.org")->Text(), "ok\n");
    EXPECT_EQ(Emails().size(), odd.size() + 1);
}

TEST_P(SignupTest, SignupsOutliveARestartAndSourceIsOptional) {
    EXPECT_EQ(Register("first@example.org")->Text(), "ok\n");
    EXPECT_EQ(RegisterRaw("email=second%40example.org")->Text(), "ok\n");
    ASSERT_EQ(service->Stop(), 0);
    ASSERT_TRUE(service->Start()) << service->Error();
    EXPECT_EQ(Register("first@example.org")->Text(), "ok\n");
    const std::vector<std::string> lines = service->ListSignups();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].substr(0, lines[0].rfind('\t')), "first@example.org\thopper_lane");
    EXPECT_EQ(lines[1].substr(0, lines[1].rfind('\t')), "second@example.org\t");
    if (GetParam() == StoreKind::Sqlite) {
        const auto mode = std::filesystem::status(service->Database()).permissions();
        EXPECT_EQ(mode & std::filesystem::perms::all, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write)
            << "addresses are personal data";
    }
}

TEST_P(SignupTest, ParallelSignupsAreAllKept) {
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 24; ++i)
        requests.push_back(WebRequest::Get(service->Url("/subscribe/register.php?email=p" + std::to_string(i % 12) +
                                                        "%40example.org&source=hopper_lane"),
                                           {}, 10.0f));
    for (auto& r : requests) {
        ASSERT_TRUE(r->WaitForTesting(15.0f));
        EXPECT_EQ(r->Text(), "ok\n") << r->Error();
    }
    EXPECT_EQ(Emails().size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(Stores, SignupTest, testing::ValuesIn(AllStores()), StoreName);

} // namespace
