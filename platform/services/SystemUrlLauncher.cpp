#include "platform/services/SystemUrlLauncher.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"

namespace platform {

bool SystemUrlLauncher::LaunchingDisabled() {
    const char* ci = std::getenv("CI");
    const char* off = std::getenv("NOVARAIDER_NO_BROWSER");
    return (ci && std::strcmp(ci, "true") == 0) || (off && std::strcmp(off, "1") == 0);
}

bool SystemUrlLauncher::Launch(const std::string& url, const std::string& program) {
    // Everything the child needs is prepared before fork: after it only exec-safe calls.
    std::string prog = program;
    std::string arg = url;
    char* argv[] = {prog.data(), arg.data(), nullptr};

    // The exec error, if any, comes back through a pipe that a successful exec closes.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        Log::Error("SystemUrlLauncher: pipe failed: ", std::strerror(errno));
        return false;
    }
    pid_t child = fork();
    if (child < 0) {
        Log::Error("SystemUrlLauncher: fork failed: ", std::strerror(errno));
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        // The intermediate child starts the opener and leaves at once, so init adopts the opener.
        setsid();
        pid_t grandchild = fork();
        if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
        int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            if (devnull > STDERR_FILENO) close(devnull);
        }
        execvp(argv[0], argv);
        int err = errno;
        ssize_t ignored = write(report[1], &err, sizeof err);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int execError = 0;
    ssize_t got;
    while ((got = read(report[0], &execError, sizeof execError)) < 0 && errno == EINTR) {
    }
    close(report[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Error("SystemUrlLauncher: could not start ", program);
        return false;
    }
    if (got == static_cast<ssize_t>(sizeof execError)) {
        Log::Error("SystemUrlLauncher: could not run ", program, ": ", std::strerror(execError));
        return false;
    }
    return true;
}

} // namespace platform
