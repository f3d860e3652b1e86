#include <gtest/gtest.h>

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>

#include "RawHttp.h"
#include "ServiceProcess.h"

using testing_support::ServiceProcess;

namespace {

TEST(ServiceProcessTest, PrintsItsPortAndStopsCleanlyOnEitherSignal) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ServiceProcess service;
        ASSERT_TRUE(service.Running()) << service.Error();
        EXPECT_GT(service.Port(), 0);
        EXPECT_EQ(RawGet(service.Port(), "/gdpr/cst.xml").status, 200);
        EXPECT_EQ(service.Stop(sig), 0) << service.Log();
        EXPECT_NE(service.Log().find("stopped"), std::string::npos) << service.Log();
        EXPECT_EQ(RawGet(service.Port(), "/gdpr/cst.xml").status, 0) << "nothing listens any more";
    }
}

TEST(ServiceProcessTest, RefusesAMissingOrBrokenDataFolderAtStart) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    };
    const std::vector<Case> cases{
        {"gdpr/cst.xml", "<consent><titleText>t</titleText>", "not well-formed"},
        {"gdpr/cst.xml", "<!DOCTYPE x [<!ENTITY a 'b'>]><consent/>", "document type"},
        {"gdpr/cst.xml", "<consent><titleText>t</titleText></consent>", "<text1>"},
        {"promo/promos.json", "{\"promotions\": [{\"id\": \"a[-]b\", \"app\": \"x\", \"picture\": \"cometrun.png\", "
                              "\"links\": {}}]}",
         "characters"},
        {"promo/promos.json", "{\"promotions\": [{\"id\": \"ab\", \"app\": \"x\", \"picture\": \"../gdpr/cst.xml\", "
                              "\"links\": {}}]}",
         "characters"},
        {"promo/promos.json", "{\"promotions\": [{\"id\": \"ab\", \"app\": \"x\", \"picture\": \"cometrun.png\", "
                              "\"links\": {\"android\": \"javascript:alert(1)\"}}]}",
         "link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        ServiceProcess::Options o;
        o.files[c.file] = c.text;
        ServiceProcess service(o);
        EXPECT_FALSE(service.Running());
        EXPECT_NE(service.Error().find(c.says), std::string::npos) << service.Error();
    }
    std::string out, err;
    EXPECT_EQ(ServiceProcess::RunToEnd({"--port", "0", "--data", "/nonexistent/folder"}, out, &err), 1);
    EXPECT_NE(err.find("/nonexistent/folder"), std::string::npos) << err;
}

// The listening socket as the kernel lists it: 127.0.0.1 is 0100007F in /proc/net/tcp.
TEST(ServiceProcessTest, ListensOnLoopbackOnlyByDefault) {
    ServiceProcess service;
    ASSERT_TRUE(service.Running()) << service.Error();
    char port[8];
    std::snprintf(port, sizeof port, ":%04X", service.Port());
    std::ifstream tcp("/proc/net/tcp");
    std::string line, local;
    while (std::getline(tcp, line)) {
        std::istringstream fields(line);
        std::string slot, address, remote, state;
        fields >> slot >> address >> remote >> state;
        if (state == "0A" && address.size() > 5 && address.substr(address.size() - 5) == port) local = address;
    }
    EXPECT_EQ(local, std::string("0100007F") + port);
    std::string out, err;
    EXPECT_EQ(ServiceProcess::RunToEnd({"--help"}, out, &err), 0);
    EXPECT_NE(out.find("127.0.0.1"), std::string::npos) << out;
    EXPECT_EQ(ServiceProcess::RunToEnd({"--port", "70000"}, out, &err), 2);
    EXPECT_EQ(ServiceProcess::RunToEnd({"--no-such-option"}, out, &err), 2);
    for (const char* bad : {"ftp://example.org", "http://a.org/x[-]y", "http://a.org/ x", "http://a.org/?q"})
        EXPECT_EQ(ServiceProcess::RunToEnd({"--public-url", bad}, out, &err), 2) << bad;
}

} // namespace
