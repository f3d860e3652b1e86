#pragma once
// One file of the game's own data that a crash at any point leaves whole, with a backup of the last
// good version beside it.
//
// - Write() writes a temp file of a name no other write uses (<file>.tmp-<pid>-<n>), flushes and
//   fsyncs it, copies the file it replaces (when that one is good) to <file>.bak the same way, and
//   renames the temp over the file; the directory is synced too. Temps left by a crash (of this
//   process or of one that is gone, never of a live writer) are removed after a write succeeds.
// - Read() reads the file, else the backup. Only a file read whole that the owner's check calls bad,
//   or one that is not a regular file or is larger than SizeLimit(), is corrupt: it is logged and
//   renamed to <file>.corrupt-<UTC time>[-n], a name no other set-aside or save ever reuses. A file
//   that exists but cannot be read now (no free descriptor, no memory, an I/O or permission error) is
//   left where it is and reported as Source::Error. After an Error, or when a bad file cannot be set
//   aside, writing stays off (Blocked()) rather than replace data it never saw, until the next Read().
// - The format of the bytes is the owner's; log lines start with the owner's name.
// Not thread-safe: the owner serialises its calls.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class DurableFile {
public:
    // Whether bytes read from a file are good; a bad one names its fault in reason.
    using Check = std::function<bool(const std::string& bytes, std::string& reason)>;

    // None: neither the file nor its backup holds good data. Error: what is stored could not be read
    // now; try again later.
    enum class Source { None, File, Backup, Error };
    struct Contents {
        Source source = Source::None;
        std::string bytes;
    };

    DurableFile(std::filesystem::path path, std::string owner);

    // The good bytes of the file, else of its backup; bad ones are set aside on the way.
    Contents Read(const Check& check);
    // Replaces the file with bytes. False (logged) when they are not all on the disk under its name.
    bool Write(const std::string& bytes, const Check& check);

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path BackupPath() const;
    bool Blocked() const { return blocked; }
    // Larger files are refused as corrupt without being read whole.
    static constexpr size_t kDefaultSizeLimit = size_t{16} << 20;
    void SetSizeLimit(size_t bytes) { sizeLimit = bytes; }
    size_t SizeLimit() const { return sizeLimit; }

    // Tests: Write() stops after the temp file is written, as a crash before the rename would.
    void SimulateCrashBeforeRename(bool on) { crashBeforeRename = on; }

private:
    enum class Outcome { Ok, Missing, Bad, Unreadable };
    Outcome ReadChecked(const std::filesystem::path& p, const Check& check, std::string& bytes);
    bool SetAside(const std::filesystem::path& p);
    bool WriteWhole(const std::filesystem::path& p, const std::string& bytes);
    bool Commit(const std::filesystem::path& temp, const std::filesystem::path& target);
    std::filesystem::path TempFor(const std::filesystem::path& target) const;
    void RemoveStaleTemps() const;

    std::filesystem::path path;
    std::string owner;
    bool blocked = false;
    bool crashBeforeRename = false;
    size_t sizeLimit = kDefaultSizeLimit;
};

} // namespace platform
