/*
 * Runs the service executable as a child process and drives it through signals, output files and
 * exit statuses. The constructor fills a scratch folder and builds the argument list, then Start
 * forks the child and polls its stdout file for the line that names the port. Stop ends and reaps
 * the child, and the destructor calls it before removing the folder. RunToEnd uses the same Spawn
 * and Reap for one-shot runs in a folder of its own. A positive pid means a child that has not
 * been reaped yet.
 */
#include "ServiceProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#ifndef NR_SERVICE_EXECUTABLE
#error "NR_SERVICE_EXECUTABLE: link nr_service_process"
#endif

namespace testing_support {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Forks and execs the service with stdout and stderr going to files; the child dies with this process.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& out, const fs::path& err) {
    // argv only points into exe and args, and it is built before the fork because allocating in
    // the child of a threaded process can deadlock.
    std::vector<char*> argv;
    const std::string exe = ServiceProcess::Executable().string();
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // O_CLOEXEC closes these descriptors at exec, while the copies dup2 puts on 1 and 2 stay open.
    // O_APPEND lets a restarted service add to the same stderr.txt.
    const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    const pid_t child = fork();
    if (child == 0) {
        // Only async-signal-safe calls until exec: the test process has threads.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The signal mask survives exec, so one inherited from the forking thread could block
        // SIGTERM in the service.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(outFd, 1);
        dup2(errFd, 2);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the test process.
        _exit(127);
    }
    close(outFd);
    close(errFd);
    return child;
}

// The exit status, waiting up to timeout; -1 (and the child killed) if it did not end.
int Reap(pid_t child, std::chrono::milliseconds timeout) {
    const auto until = Clock::now() + timeout;
    int status = 0;
    while (true) {
        const pid_t r = waitpid(child, &status, WNOHANG);
        // Death by a signal gives 128 plus its number, so SIGKILL reads as 137.
        if (r == child) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0) return -1;
        if (Clock::now() > until) {
            kill(child, SIGKILL);
            // Collects the killed child, so no zombie stays behind.
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

fs::path ServiceProcess::Executable() { return NR_SERVICE_EXECUTABLE; }
fs::path ServiceProcess::BuiltData() { return NR_SERVICE_DATA; }

ServiceProcess::ServiceProcess() : ServiceProcess(Options{}) {}

ServiceProcess::ServiceProcess(Options o) : options(std::move(o)) {
    // The game's web layer must reach loopback directly, whatever proxy the environment names; curl
    // reads this when the first request starts the web worker.
    for (const char* name : {"NO_PROXY", "no_proxy"}) {
        const char* now = std::getenv(name);
        if (!now || std::string(now).find("127.0.0.1") == std::string::npos)
            setenv(name, now && *now ? (std::string(now) + ",127.0.0.1").c_str() : "127.0.0.1", 1);
    }
    // mkdtemp writes the real name over the X's, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "nr-service-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a scratch folder";
        return;
    }
    // Set only once the folder exists: while scratch is empty, Start refuses to run and the
    // destructor removes nothing.
    scratch = pattern;
    std::error_code ec;
    fs::copy(BuiltData(), DataDir(), fs::copy_options::recursive, ec);
    if (ec) error = "cannot copy " + BuiltData().string() + ": " + ec.message();
    for (const auto& [rel, text] : options.files) {
        fs::create_directories((DataDir() / rel).parent_path(), ec);
        std::ofstream(DataDir() / rel, std::ios::binary | std::ios::trunc) << text;
    }
    database = options.database.empty() ? (scratch / "signups.sqlite").string() : options.database;
    // Port 0 leaves the choice of a free port to the system, so Start has to learn the number from
    // the service's output.
    args = {"--port", "0", "--data", DataDir().string(), "--database", database};
    args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
    if (error.empty() && options.start) Start();
}

ServiceProcess::~ServiceProcess() {
    Stop();
    std::error_code ec;
    if (!scratch.empty()) fs::remove_all(scratch, ec);
}

bool ServiceProcess::Start() {
    if (pid > 0) return true;
    if (scratch.empty()) return false;
    ++starts;
    // Each start gets its own stdout file; with a shared one the poll below would find the
    // previous run's port line.
    const fs::path out = scratch / ("stdout-" + std::to_string(starts) + ".txt");
    pid = Spawn(args, out, scratch / "stderr.txt");
    if (pid < 0) {
        error = "fork failed";
        return false;
    }
    const std::string marker = "listening on http://127.0.0.1:";
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
        const std::string text = Slurp(out);
        const std::size_t at = text.find(marker);
        // Waits for the line's end as well, since a half-written line could turn port 40123 into
        // 401.
        if (at != std::string::npos && text.find('\n', at) != std::string::npos) {
            port = std::atoi(text.c_str() + at + marker.size());
            baseUrl = "http://127.0.0.1:" + std::to_string(port);
            error.clear();
            return true;
        }
        int status = 0;
        // Notices a child that ended early without sitting out the 10 s. This call also reaps it,
        // so pid is cleared before the system can reuse the number.
        if (waitpid(pid, &status, WNOHANG) == pid) {
            pid = -1;
            error = "the service exited at start: " + Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    error = "the service did not report its port in 10 s: " + Log();
    kill(pid, SIGKILL);
    Reap(pid, std::chrono::seconds(5));
    pid = -1;
    return false;
}

int ServiceProcess::Stop(int signal) {
    if (pid <= 0) return 0;
    // A stopped process keeps SIGTERM pending, so without SIGCONT a frozen service would run into
    // the time limit and be killed.
    kill(pid, SIGCONT);
    kill(pid, signal);
    const int status = Reap(pid, std::chrono::seconds(10));
    pid = -1;
    return status;
}

void ServiceProcess::Freeze() {
    if (pid > 0) kill(pid, SIGSTOP);
}

void ServiceProcess::Thaw() {
    if (pid > 0) kill(pid, SIGCONT);
}

std::string ServiceProcess::Log() const { return scratch.empty() ? std::string() : Slurp(scratch / "stderr.txt"); }

std::string ServiceProcess::LogOnceItHas(std::string_view text, int timeoutMs) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        std::string log = Log();
        // The log is read before the clock is checked, so a timeout of 0 still gets one look.
        if (log.find(text) != std::string::npos || std::chrono::steady_clock::now() >= deadline) return log;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ServiceProcess::RunToEnd(const std::vector<std::string>& runArgs, std::string& out, std::string* err) {
    std::string pattern = (fs::temp_directory_path() / "nr-service-run-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return -1;
    const fs::path dir = pattern;
    const pid_t child = Spawn(runArgs, dir / "out", dir / "err");
    // A failed fork and a timeout both come back as -1.
    const int status = child < 0 ? -1 : Reap(child, std::chrono::seconds(30));
    out = Slurp(dir / "out");
    if (err) *err = Slurp(dir / "err");
    std::error_code ec;
    fs::remove_all(dir, ec);
    return status;
}

std::vector<std::string> ServiceProcess::ListSignups(int* exitCode) const {
    std::string out;
    const int status = RunToEnd({"--database", database, "--list-signups"}, out);
    if (exitCode) *exitCode = status;
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

} // namespace testing_support
