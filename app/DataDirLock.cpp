/*
 * Creates the data folder if needed, opens its lock file and tries once, without waiting, for an
 * exclusive flock. The outcome is kept as a state for the caller to read, and closing the
 * descriptor in the destructor gives the lock up.
 */
#include "app/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/Log.h"

DataDirLock::DataDirLock(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::filesystem::path file = dir / ".lock";
    // A child process inheriting the descriptor would keep the lock alive after this one ends,
    // hence O_CLOEXEC.
    fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        // The saves will fail and say so; the lock alone is no reason to stop.
        platform::Log::Warning("novaraider: cannot lock ", file.string(), ": ", std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        st = State::Held;
        return;
    }
    // EWOULDBLOCK means another open of the file holds the lock. errno is used here and in the log
    // line before close can overwrite it.
    st = errno == EWOULDBLOCK ? State::Taken : State::Failed;
    if (st == State::Failed) platform::Log::Warning("novaraider: cannot lock ", file.string(), ": ", std::strerror(errno));
    ::close(fd);
    fd = -1;
}

DataDirLock::~DataDirLock() {
    if (fd >= 0) ::close(fd);
}
