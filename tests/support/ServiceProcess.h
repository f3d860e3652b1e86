#pragma once
// The real novaraider-service for tests: started on a free loopback port with a scratch folder that
// holds a copy of its data folder (files may be replaced before the start) and its SQLite file, and
// stopped with SIGTERM (the folder removed) when the object goes. Link nr_service_process. It adds
// 127.0.0.1 to NO_PROXY, so make it before the test's first web request.
//
//     testing_support::ServiceProcess service;                      // started
//     ASSERT_TRUE(service.Running()) << service.Error();
//     auto r = platform::WebRequest::Get(service.Url("/gdpr/cst.xml"));
//
//     testing_support::ServiceProcess::Options o;
//     o.files["gdpr/cst.xml"] = "<consent><enableCheck>no</enableCheck>...";
//     testing_support::ServiceProcess other(o);
#include <sys/types.h>

#include <csignal>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class ServiceProcess {
public:
    struct Options {
        // Written over the copied data before the start, by path under the data folder ("gdpr/cst.xml").
        std::map<std::string, std::string> files;
        // Empty: a SQLite file in the scratch folder; else the --database argument (postgresql://...).
        std::string database;
        std::vector<std::string> extraArgs;
        bool start = true;
    };

    ServiceProcess();
    explicit ServiceProcess(Options options);
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    // Starts it (again, after Stop(): same data and database, a new port). False and Error() when it
    // exits or does not report its port within 10 s.
    bool Start();
    // The signal (SIGTERM or SIGINT), then waits up to 10 s: its exit status (0 is a clean stop), -1 if it
    // had to be killed.
    int Stop(int signal = SIGTERM);
    bool Running() const { return pid > 0; }
    // SIGSTOP and SIGCONT: while frozen its port accepts connections that are never answered.
    void Freeze();
    void Thaw();

    const std::string& Error() const { return error; }
    int Port() const { return port; }
    // "http://127.0.0.1:PORT", the service's address for ServiceEndpoint or --service.
    const std::string& BaseUrl() const { return baseUrl; }
    std::string Url(std::string_view pathAndQuery) const { return baseUrl + std::string(pathAndQuery); }
    const std::filesystem::path& ScratchDir() const { return scratch; }
    std::filesystem::path DataDir() const { return scratch / "data"; }
    const std::string& Database() const { return database; }
    // Everything it wrote to stderr so far (its request log).
    std::string Log() const;
    // The log once it holds text, or as it stands after the timeout. A request's line is written after its
    // reply has gone out, so a client that has its reply may read the log before the line is there.
    std::string LogOnceItHas(std::string_view text, int timeoutMs = 5000) const;
    // Runs the executable with --list-signups on the same database; the lines it printed ("email\tsource\ttime").
    // exitCode gets its status.
    std::vector<std::string> ListSignups(int* exitCode = nullptr) const;

    static std::filesystem::path Executable();
    static std::filesystem::path BuiltData();
    // Runs the executable with these arguments to its end; stdout in out, the exit status returned.
    static int RunToEnd(const std::vector<std::string>& args, std::string& out, std::string* err = nullptr);

private:
    Options options;
    std::filesystem::path scratch;
    std::string database;
    std::vector<std::string> args;
    pid_t pid = -1;
    int port = 0;
    int starts = 0;
    std::string baseUrl;
    std::string error;
};

} // namespace testing_support
