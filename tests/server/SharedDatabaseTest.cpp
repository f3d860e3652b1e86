#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ServiceProcess.h"
#include "SignupStores.h"
#include "platform/web/WebRequest.h"

using platform::WebRequest;
using testing_support::ServiceProcess;

namespace {

std::string Register(const ServiceProcess& s, const std::string& encodedEmail) {
    auto r = WebRequest::Get(s.Url("/subscribe/register.php?email=" + encodedEmail + "&source=hopper_lane"), {}, 10.0f);
    EXPECT_TRUE(r->WaitForTesting(15.0f));
    return r->Text();
}

class SharedDatabaseTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("NO_PROXY", "127.0.0.1", 1);
        setenv("no_proxy", "127.0.0.1", 1);
        NR_SCRATCH_DATABASE_OR_RETURN(database, StoreKind::Postgres);
    }
    ScratchDb database;
};

// Stateless instances behind one balancer: whichever takes a sign-up, both list the same rows.
TEST_F(SharedDatabaseTest, TwoInstancesOnOneDatabaseAgree) {
    ServiceProcess::Options o;
    o.database = database.Url();
    ServiceProcess a(o), b(o);
    ASSERT_TRUE(a.Running()) << a.Error();
    ASSERT_TRUE(b.Running()) << b.Error();
    EXPECT_EQ(Register(a, "one%40example.org"), "ok\n");
    EXPECT_EQ(Register(b, "two%40example.org"), "ok\n");
    // The same address through both at once: one row.
    std::vector<std::shared_ptr<WebRequest>> both;
    for (int i = 0; i < 8; ++i)
        both.push_back(WebRequest::Get((i % 2 ? a : b).Url("/subscribe/register.php?email=same%40example.org"), {}, 10.0f));
    for (auto& r : both) {
        ASSERT_TRUE(r->WaitForTesting(15.0f));
        EXPECT_EQ(r->Text(), "ok\n") << r->Error();
    }
    const std::vector<std::string> fromA = a.ListSignups(), fromB = b.ListSignups();
    EXPECT_EQ(fromA, fromB);
    ASSERT_EQ(fromA.size(), 3u);
    std::vector<std::string> emails;
    for (const std::string& line : fromA) emails.push_back(line.substr(0, line.find('\t')));
    std::sort(emails.begin(), emails.end());
    EXPECT_EQ(emails, (std::vector<std::string>{"one@example.org", "same@example.org", "two@example.org"}));
}

TEST_F(SharedDatabaseTest, LogNamesTheDatabaseWithoutItsPassword) {
    ServiceProcess::Options o;
    o.database = database.Url();
    ServiceProcess s(o);
    ASSERT_TRUE(s.Running()) << s.Error();
    EXPECT_NE(s.Log().find("sign-ups in PostgreSQL "), std::string::npos) << s.Log();
    const std::string& url = database.Url();
    const std::size_t at = url.find('@'), colon = url.find(':', url.find("://") + 3);
    if (at != std::string::npos && colon < at) {
        const std::string password = url.substr(colon + 1, at - colon - 1);
        EXPECT_EQ(s.Log().find(password), std::string::npos);
    }
}

} // namespace

// Needs no database: a server nobody listens on.
TEST(UnreachableDatabaseTest, ServiceStopsAtStartSayingWhy) {
    std::string out, err;
    const int code = ServiceProcess::RunToEnd(
        {"--port", "0", "--database", "postgresql://someone:hunter2@127.0.0.1:1/nothing?connect_timeout=2"}, out, &err);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("cannot connect to PostgreSQL"), std::string::npos) << err;
    EXPECT_EQ(err.find("hunter2"), std::string::npos) << err;
}
