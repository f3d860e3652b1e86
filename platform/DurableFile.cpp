/*
 * Loads and replaces one file in steps that keep its last good bytes recoverable. Reads go through
 * one classifier, ReadChecked, whose outcome decides whether the bytes are used, the backup is
 * tried, the file is moved away, or nothing is touched. Read records in the blocked flag when
 * saving could destroy data, and Write looks at that flag before it does anything on disk. Write
 * then fills a temp, refreshes the backup from the present file and renames the temp into place;
 * the backup is made with the same WriteWhole and Commit pair.
 */
#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Appends to the text of the path without a separator, so "save" and ".bak" give "save.bak" in the
// same directory. The renames rely on that: rename cannot move a file between file systems.
fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// Fixed-width fields with the year first make the names sort by time. The result is 16 characters
// long, so it fits the buffer with its terminator.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

} // namespace

DurableFile::DurableFile(fs::path path, std::string owner) : path(std::move(path)), owner(std::move(owner)) {}

fs::path DurableFile::BackupPath() const { return WithSuffix(path, ".bak"); }

// Sorts a file into one of four outcomes. Just Ok leaves anything in bytes; every other way out
// leaves it empty, so callers cannot pick up half a file. An empty check accepts whatever could be
// read.
DurableFile::Outcome DurableFile::ReadChecked(const fs::path& p, const Check& check, std::string& bytes) {
    bytes.clear();
    std::string reason;
    // Non-blocking: opening a FIFO must not wait for a writer.
    int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOTDIR: a file stands where a directory of the path should be, so nothing is stored there.
        if (errno == ENOENT || errno == ENOTDIR) return Outcome::Missing;
        Log::Error(owner, ": cannot read ", p.string(), " now (", ErrnoText(errno), "); leaving it as it is");
        return Outcome::Unreadable;
    }
    struct stat st {};
    // Separates a fault of the moment from a fault of the file. A reason with transient set ends
    // as Unreadable and the file stays put; a reason without it ends as Bad, which the callers set
    // aside.
    bool transient = false;
    // Asks the open descriptor rather than the path, so the type and size belong to the very file
    // that is read below.
    if (::fstat(fd, &st) != 0) {
        reason = ErrnoText(errno);
        transient = true;
    } else if (!S_ISREG(st.st_mode)) {
        reason = "not a regular file";
    } else if (static_cast<uint64_t>(st.st_size) > sizeLimit) {
        reason = Str("larger than ", sizeLimit, " bytes");
    } else {
        char buf[16384];
        // Growing the string may throw. Catching it here lets control reach the close below.
        try {
            for (;;) {
                ssize_t n = ::read(fd, buf, sizeof buf);
                if (n < 0 && errno == EINTR) continue;
                if (n < 0) {
                    reason = ErrnoText(errno);
                    transient = true;
                }
                if (n <= 0) break;
                // The size is tested again while reading because the file may grow after fstat.
                // With a limit of 100 bytes, 100 are accepted and the 101st makes the file Bad.
                if (bytes.size() + static_cast<size_t>(n) > sizeLimit) {
                    reason = Str("larger than ", sizeLimit, " bytes");
                    break;
                }
                bytes.append(buf, static_cast<size_t>(n));
            }
        } catch (const std::bad_alloc&) {
            reason = "out of memory";
            transient = true;
        }
    }
    ::close(fd);
    if (transient) {
        bytes.clear();
        Log::Error(owner, ": cannot read ", p.string(), " now (", reason, "); leaving it as it is");
        return Outcome::Unreadable;
    }
    bool good = false;
    try {
        // The check runs just on a file that was read whole without a fault. Running out of memory
        // inside it says nothing about the contents, so that is reported as Unreadable, not Bad.
        good = reason.empty() && (!check || check(bytes, reason));
    } catch (const std::bad_alloc&) {
        bytes.clear();
        Log::Error(owner, ": cannot read ", p.string(), " now (out of memory); leaving it as it is");
        return Outcome::Unreadable;
    }
    if (good) return Outcome::Ok;
    if (reason.empty()) reason = "bad contents";
    bytes.clear();
    Log::Error(owner, ": cannot read ", p.string(), ": ", reason);
    return Outcome::Bad;
}

bool DurableFile::SetAside(const fs::path& p) {
    // The time keeps set-aside copies in order; the counter keeps two of one second apart.
    const std::string base = ".corrupt-" + UtcStamp();
    fs::path aside = WithSuffix(p, base);
    std::error_code ec;
    // The plain stamp is tried first, then "-2", "-3" and so on up to "-9999". The link test is
    // needed because exists() follows links: a dangling one looks free, yet the rename would
    // replace it.
    for (int i = 2; (fs::exists(aside, ec) || fs::is_symlink(aside, ec)) && i < 10000; ++i)
        aside = WithSuffix(p, base + "-" + std::to_string(i));
    if (fs::exists(aside, ec)) {
        Log::Error(owner, ": cannot set ", p.string(), " aside: no free name");
        return false;
    }
    if (::rename(p.c_str(), aside.c_str()) != 0) {
        Log::Error(owner, ": cannot set ", p.string(), " aside: ", ErrnoText(errno));
        return false;
    }
    Log::Error(owner, ": set aside the unreadable ", p.string(), " as ", aside.string());
    return true;
}

// Each call starts from an unblocked state and decides afresh, so a later successful read turns
// saving on again.
DurableFile::Contents DurableFile::Read(const Check& check) {
    blocked = false;
    Contents out;
    Outcome r = ReadChecked(path, check, out.bytes);
    if (r == Outcome::Ok) {
        out.source = Source::File;
        return out;
    }
    // The file may be good: neither set it aside nor let a save replace it with less.
    if (r == Outcome::Unreadable) {
        blocked = true;
        out.source = Source::Error;
        return out;
    }
    // A missing file blocks nothing, as there is nothing to lose. A bad one that could not be
    // moved blocks saving, but the backup is still tried, and a good backup does not lift the
    // block.
    if (r == Outcome::Bad && !SetAside(path)) blocked = true;
    const fs::path backup = BackupPath();
    r = ReadChecked(backup, check, out.bytes);
    if (r == Outcome::Ok) {
        Log::Warning(owner, ": using the backup ", backup.string());
        out.source = Source::Backup;
        return out;
    }
    if (r == Outcome::Unreadable) {
        blocked = true;
        out.source = Source::Error;
    } else if (r == Outcome::Bad && !SetAside(backup)) {
        blocked = true;
    }
    out.bytes.clear();
    return out;
}

fs::path DurableFile::TempFor(const fs::path& target) const {
    // Unique per process and write: a name left by a crash or taken by anything else never blocks a save.
    static std::atomic<uint64_t> counter{0};
    // For process 412 the file "save" may get "save.tmp-412-0" and its backup
    // "save.bak.tmp-412-1": the counter is shared by every DurableFile of the process.
    return WithSuffix(target, Str(".tmp-", ::getpid(), "-", counter++));
}

// A temp of this process that is not being written, one of a process that is gone, or one of the old
// fixed name: never another live writer's, which its rename still needs.
static bool Stale(const std::string& name, const std::string& prefix) {
    if (name == prefix) return true;
    if (name.rfind(prefix + "-", 0) != 0) return false;
    const char* p = name.c_str() + prefix.size() + 1;
    char* end = nullptr;
    // In "save.tmp-412-7" this reads 412 and stops at the dash. A name whose rest does not have
    // this shape belongs to no live writer and counts as stale.
    long pid = std::strtol(p, &end, 10);
    if (end == p || *end != '-' || pid <= 0) return true;
    if (pid == ::getpid()) return true;
    // Signal 0 delivers nothing and just asks whether the process exists. ESRCH alone proves it is
    // gone; a refusal for lack of permission means it is still running.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

void DurableFile::RemoveStaleTemps() const {
    const std::string name = path.filename().string();
    const std::string prefixes[] = {name + ".tmp", name + ".bak.tmp"};
    std::error_code ec;
    fs::path dir = path.parent_path();
    // An empty parent path stands for the working directory. An error ends the walk quietly, and
    // the leftovers wait for the next successful write.
    for (fs::directory_iterator it(dir.empty() ? fs::path(".") : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        bool stale = false;
        for (const auto& pre : prefixes) stale = stale || Stale(n, pre);
        std::error_code sec;
        // symlink_status does not follow links, so a link or directory that happens to bear a
        // matching name stays.
        if (stale && it->symlink_status(sec).type() == fs::file_type::regular) ::unlink(it->path().c_str());
    }
}

bool DurableFile::WriteWhole(const fs::path& p, const std::string& bytes) {
    // O_EXCL makes the open fail when anything, even a link, already has this name, so existing
    // data is not written over.
    int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(owner, ": cannot create ", p.string(), ": ", ErrnoText(errno));
        return false;
    }
    const char* data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error(owner, ": cannot write ", p.string(), ": ", ErrnoText(errno));
            ::close(fd);
            ::unlink(p.c_str());
            return false;
        }
        // write may accept fewer bytes than asked for; the loop goes on from the first one not yet
        // taken.
        data += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Error(owner, ": cannot flush ", p.string(), ": ", ErrnoText(errno));
        ::unlink(p.c_str());
        return false;
    }
    return true;
}

bool DurableFile::Commit(const fs::path& temp, const fs::path& target) {
    // Within one directory rename swaps the name over in one step, so a reader opening the target
    // sees the old bytes or the new ones, not a mixture.
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Log::Error(owner, ": cannot replace ", target.string(), ": ", ErrnoText(errno));
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory is.
    fs::path dir = target.parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool DurableFile::Write(const std::string& bytes, const Check& check) {
    if (blocked) {
        Log::Error(owner, ": not saving over ", path.string(), ", which could not be read or set aside");
        return false;
    }
    if (path.has_parent_path()) {
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Error(owner, ": cannot create ", path.parent_path().string(), ": ", ec.message());
            return false;
        }
    }
    // The new bytes are written in full before the present file or its backup is touched. A full
    // disk is thus noticed while both are still as they were.
    const fs::path temp = TempFor(path);
    if (!WriteWhole(temp, bytes)) return false;
    if (crashBeforeRename) return false;

    // Keep the file being replaced as the backup, but only a good one: a bad file is set aside instead.
    std::string old;
    Outcome r = ReadChecked(path, check, old);
    if (r == Outcome::Ok) {
        const fs::path backup = BackupPath();
        const fs::path backupTemp = TempFor(backup);
        // A failed backup is just a warning, since the new bytes are already complete in the temp
        // and can still be put in place.
        if (!WriteWhole(backupTemp, old) || !Commit(backupTemp, backup))
            Log::Warning(owner, ": saving without a fresh backup");
    } else if (r == Outcome::Bad && !SetAside(path)) {
        ::unlink(temp.c_str());
        return false;
    }
    if (!Commit(temp, path)) return false;
    // Runs after the commit, when this call's own temps have been renamed or unlinked. Stale
    // counts any temp of this process as removable, so an earlier call would delete the one about
    // to be renamed.
    RemoveStaleTemps();
    return true;
}

} // namespace platform
